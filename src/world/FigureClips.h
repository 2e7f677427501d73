#pragma once

#include <initializer_list>
#include <optional>

#include "world/CreatureAnimationLookup.h"

namespace velmar {

// Clip lengths of a figure, shared by the creatures and the player's figure:
// a single-sprite look reads its sprite set, a layered outfit the first
// part (in the order given, id 0 skipped) that has the clip.
class FigureClips {
 public:
  static constexpr float kFallbackSeconds = 0.4f;

  // The first of the parts that has the clip; none when no part has it.
  static std::optional<float> firstPartSeconds(const CreatureAnimationLookup& lookup, int key,
                                               std::initializer_list<int> partIds);
  // The sprite set's clip for a single-sprite look, else the first part's;
  // the fallback when neither has it.
  static float secondsOf(const CreatureAnimationLookup& lookup, int lookType, int key,
                         std::initializer_list<int> partIds);
  // The creatures' and the avatar's walk speed: clip length / step length
  // when both are above 0, else 1.
  static float speedFactor(float clipSeconds, float stepSeconds);
};

}  // namespace velmar
