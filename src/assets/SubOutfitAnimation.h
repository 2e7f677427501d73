#pragma once

#include "assets/LitSpriteAnimation.h"

namespace velmar {

// An extra animated graphic drawn over a figure's outfit, with an optional
// light. Immutable.
class SubOutfitAnimation : public LitSpriteAnimation {
 public:
  using LitSpriteAnimation::LitSpriteAnimation;
};

}  // namespace velmar
