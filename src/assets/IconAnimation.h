#pragma once

#include "assets/LitSpriteAnimation.h"

namespace velmar {

// An icon sprite: its frames and the light it casts. Immutable.
class IconAnimation : public LitSpriteAnimation {
 public:
  using LitSpriteAnimation::LitSpriteAnimation;

  // Sum of the frame times (0 without frames).
  float getTotalDuration() const { return frames().totalDuration(); }
};

}  // namespace velmar
