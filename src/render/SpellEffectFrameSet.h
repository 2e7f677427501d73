#pragma once

#include <vector>

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// One layer of a spell effect: per frame the rectangle in the texture, the
// drawn size and offset; the regions are cut when the texture loads.
struct SpellEffectFrameSet {
  std::vector<int> x, y, width, height, offsetX, offsetY;
  std::vector<fw::TextureRegion> regions;

  int getFrameCount() const { return static_cast<int>(x.size()); }
};

}  // namespace velmar
