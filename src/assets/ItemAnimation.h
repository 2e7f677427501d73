#pragma once

#include "assets/LitSpriteAnimation.h"

namespace velmar {

// An item sprite: its frames and the light it casts. Immutable.
class ItemAnimation : public LitSpriteAnimation {
 public:
  using LitSpriteAnimation::LitSpriteAnimation;
};

}  // namespace velmar
