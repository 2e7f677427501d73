#include "assets/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "assets/FrameSequence.h"

namespace velmar {

SpriteAnimation::SpriteAnimation(std::vector<fw::TextureRegion> frames, std::vector<float> frameTimes,
                                 std::vector<fw::Vector2> offsets, bool loop, int lightSourceId,
                                 std::optional<fw::Color> lightColor)
    : frames_(std::move(frames)),
      frameTimes_(std::move(frameTimes)),
      offsets_(std::move(offsets)),
      loop_(loop),
      lightSourceId_(lightSourceId),
      lightColor_(lightColor),
      totalDuration_(FrameSequence::sum(frameTimes_)) {}

size_t SpriteAnimation::indexAt(float t, size_t count) const {
  if (count <= 1) return 0;
  float clip = loop_ ? std::fmod(t, totalDuration_) : std::min(t, totalDuration_);
  size_t index = FrameSequence::chooseFrame(frameTimes_, clip);
  return std::min(index, count - 1);
}

const fw::TextureRegion* SpriteAnimation::getFrameAt(float t) const {
  if (frames_.empty()) return nullptr;
  return &frames_[indexAt(t, frames_.size())];
}

fw::Vector2 SpriteAnimation::getOffsetAt(float t) const {
  if (offsets_.empty()) return {};
  return offsets_[indexAt(t, offsets_.size())];
}

}  // namespace velmar
