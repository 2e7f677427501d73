#include "assets/FrameSequence.h"

#include <cmath>

namespace velmar {

FrameSequence::FrameSequence(std::vector<fw::TextureRegion> frames, std::vector<float> frameTimes,
                             std::vector<int> offsetX, std::vector<int> offsetY)
    : frames_(std::move(frames)),
      frameTimes_(std::move(frameTimes)),
      offsetX_(std::move(offsetX)),
      offsetY_(std::move(offsetY)) {}

float FrameSequence::sum(const std::vector<float>& times) {
  float total = 0;
  for (float t : times) total += t;
  return total;
}

size_t FrameSequence::chooseFrame(const std::vector<float>& times, float clipTime) {
  float r = clipTime;
  for (size_t i = 0; i < times.size(); ++i) {
    if (r < times[i]) return i;
    r -= times[i];
  }
  return times.empty() ? 0 : times.size() - 1;
}

size_t FrameSequence::frameIndexAt(float t) const {
  if (!isAnimated()) return 0;
  return chooseFrame(frameTimes_, std::fmod(t, sum(frameTimes_)));
}

const fw::TextureRegion* FrameSequence::frameAt(float t) const {
  size_t index = frameIndexAt(t);
  return index < frames_.size() ? &frames_[index] : nullptr;
}

fw::Vector2 FrameSequence::offsetAt(float t) const {
  size_t index = frameIndexAt(t);
  if (index >= frames_.size() || index >= offsetX_.size() || index >= offsetY_.size()) return {};
  return {static_cast<float>(offsetX_[index]), static_cast<float>(offsetY_[index])};
}

float FrameSequence::totalDuration() const { return sum(frameTimes_); }

}  // namespace velmar
