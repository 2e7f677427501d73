#pragma once

#include <memory>

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// A 1x1 opaque white texture: solid rectangles drawn through the sprite
// batch in their tint, without ending it for a shape renderer. Made on
// first use on the render thread; freed by dispose.
class WhitePixel {
 public:
  static const fw::TextureRegion& region();
  static void dispose();
};

}  // namespace velmar
