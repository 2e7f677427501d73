#include "assets/OutfitAnimation.h"

#include <algorithm>
#include <cmath>

#include "assets/FrameSequence.h"

namespace velmar {

OutfitAnimation::OutfitAnimation(std::vector<Frame> frames, std::vector<float> frameTimes)
    : frames_(std::move(frames)), frameTimes_(std::move(frameTimes)), totalDuration_(FrameSequence::sum(frameTimes_)) {}

size_t OutfitAnimation::frameIndexAt(float t) const {
  if (frames_.size() <= 1) return 0;
  float clip = totalDuration_ > 0 ? std::fmod(t, totalDuration_) : 0.0f;
  return std::min(FrameSequence::chooseFrame(frameTimes_, clip), frames_.size() - 1);
}

const OutfitAnimation::Frame& OutfitAnimation::frameAt(float t) const {
  static const Frame empty;
  if (frames_.empty()) return empty;
  return frames_[frameIndexAt(t)];
}

}  // namespace velmar
