#pragma once

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One layer of a layered outfit as it is about to be drawn. The region
// belongs to the outfit loader and is valid for the frame it was taken in.
struct OutfitLayer {
  const fw::TextureRegion* region = nullptr;
  fw::Vector2 offset;
  int kind = 0;       // the layer's "p" value in the outfit data
  int colorSlot = 0;  // 0 untinted, 1..4 an outfit colour
  int partIndex = 0;  // 0 body, 1 skin, 2 hair
  int rank = 0;       // position of kind in the animation's layer order
};

// The creature's, the avatar's and the portrait's layers are the same record.
using CreatureDrawLayer = OutfitLayer;
using AvatarDrawPart = OutfitLayer;
using PortraitLayer = OutfitLayer;

}  // namespace velmar
