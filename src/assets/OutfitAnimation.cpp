#include "assets/OutfitAnimation.h"

#include <algorithm>
#include <cmath>

#include "assets/FrameSequence.h"

namespace velmar {

OutfitAnimation::OutfitAnimation(std::vector<std::pair<size_t, Frame>> framesWithLayers,
                                 std::vector<float> frameTimes)
    : slots_(frameTimes.size(), -1),
      frameTimes_(std::move(frameTimes)),
      totalDuration_(FrameSequence::sum(frameTimes_)) {
  for (auto& [index, frame] : framesWithLayers) {
    if (index >= slots_.size() || frame.regions.empty()) continue;
    slots_[index] = static_cast<int32_t>(frames_.size());
    frames_.push_back(std::move(frame));
  }
}

const OutfitAnimation::Frame& OutfitAnimation::frame(size_t index) const {
  static const Frame empty;
  if (index >= slots_.size() || slots_[index] < 0) return empty;
  return frames_[static_cast<size_t>(slots_[index])];
}

size_t OutfitAnimation::frameIndexAt(float t) const {
  if (frameTimes_.size() <= 1) return 0;
  float clip = totalDuration_ > 0 ? std::fmod(t, totalDuration_) : 0.0f;
  return std::min(FrameSequence::chooseFrame(frameTimes_, clip), frameTimes_.size() - 1);
}

const OutfitAnimation::Frame& OutfitAnimation::frameAt(float t) const { return frame(frameIndexAt(t)); }

}  // namespace velmar
