/*
 * Finds a figure's clip length through the lookup it is given and turns it into a playback speed
 * for a step.
 */
#include "world/FigureClips.h"

#include "core/ClientUtils.h"

namespace velmar {

std::optional<float> FigureClips::firstPartSeconds(const CreatureAnimationLookup& lookup, int key,
                                                   std::initializer_list<int> partIds) {
  for (int id : partIds) {
    if (id == 0) continue;
    // With parts 0, 5, 9 and no clip in 5, part 9 answers.
    if (std::optional<float> seconds = lookup.outfitClipSeconds(id, key)) return seconds;
  }
  return std::nullopt;
}

float FigureClips::secondsOf(const CreatureAnimationLookup& lookup, int lookType, int key,
                             std::initializer_list<int> partIds) {
  std::optional<float> seconds = ClientUtils::isSingleSpriteLook(lookType) ? lookup.spriteClipSeconds(lookType, key)
                                                                           : firstPartSeconds(lookup, key, partIds);
  // A single-sprite look without the clip lands here too; its parts are not tried.
  return seconds.value_or(kFallbackSeconds);
}

float FigureClips::speedFactor(float clipSeconds, float stepSeconds) {
  // A 0.4 s clip over a 0.2 s step plays at 2; the test also prevents division by zero.
  return clipSeconds > 0 && stepSeconds > 0 ? clipSeconds / stepSeconds : 1.0f;
}

}  // namespace velmar
