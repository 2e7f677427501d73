#pragma once

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// One image cut from a texture sheet (a "t" entry): the region and the
// offsets applied when it is drawn. The region shares the sheet's texture.
struct SpriteFrame {
  fw::TextureRegion region;
  int offsetX = 0;
  int offsetY = 0;
};

}  // namespace velmar
