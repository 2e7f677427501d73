#pragma once

#include <vector>

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// One layer of an aura: the frames' rectangles in the texture and their
// offsets; the regions are cut when the texture is first loaded.
struct AuraFrameSet {
  std::vector<int> x, y, width, height, offsetX, offsetY;
  std::vector<fw::TextureRegion> regions;

  int getFrameCount() const { return static_cast<int>(x.size()); }
};

}  // namespace velmar
