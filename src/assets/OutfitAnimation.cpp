/*
 * Finds the layers to draw at a given time: the time is wrapped into one pass, turned into a frame
 * index, and that index into a range of the shared layer array.
 */
#include "assets/OutfitAnimation.h"

#include <algorithm>
#include <cmath>

#include "assets/FrameSequence.h"

namespace velmar {

OutfitAnimation::OutfitAnimation(std::span<const Layer> layers, std::span<const Slot> slots,
                                 std::span<const float> frameTimes)
    : layers_(layers),
      slots_(slots),
      frameTimes_(frameTimes),
      totalDuration_(FrameSequence::sum(frameTimes)) {}

std::span<const OutfitAnimation::Layer> OutfitAnimation::frame(size_t index) const {
  if (index >= slots_.size() || slots_[index].count == 0) return {};
  return layers_.subspan(slots_[index].begin, slots_[index].count);
}

size_t OutfitAnimation::frameIndexAt(float t) const {
  if (frameTimes_.size() <= 1) return 0;
  // With a total of 0.3, t = 0.75 wraps to 0.15. A zero total skips fmod, which would give NaN.
  float clip = totalDuration_ > 0 ? std::fmod(t, totalDuration_) : 0.0f;
  return std::min(FrameSequence::chooseFrame(frameTimes_, clip), frameTimes_.size() - 1);
}

}  // namespace velmar
