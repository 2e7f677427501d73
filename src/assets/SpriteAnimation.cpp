/*
 * Picks the frame of a clip that is shown at time t. The total duration is summed once, at
 * construction, and both lookups share one index, so region and offset come from the same frame.
 */
#include "assets/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "assets/FrameSequence.h"

namespace velmar {

SpriteAnimation::SpriteAnimation(std::span<const Frame> frames, bool loop, int lightSourceId,
                                 std::optional<fw::Color> lightColor)
    : frames_(frames),
      loop_(loop),
      lightSourceId_(lightSourceId),
      lightColor_(lightColor),
      totalDuration_(FrameSequence::sumOf(frames_)) {}

size_t SpriteAnimation::indexAt(float t) const {
  if (frames_.size() <= 1) return 0;
  float clip = loop_ ? std::fmod(t, totalDuration_) : std::min(t, totalDuration_);
  // A finished clip stays at its end: with three 0.1 s frames, t = 5 is cut to 0.3, and the index
  // is held at 2.
  return std::min(FrameSequence::chooseFrameOf(frames_, clip), frames_.size() - 1);
}

const fw::TextureRegion* SpriteAnimation::getFrameAt(float t) const {
  if (frames_.empty()) return nullptr;
  return &frames_[indexAt(t)].region;
}

fw::Vector2 SpriteAnimation::getOffsetAt(float t) const {
  if (frames_.empty()) return {};
  return frames_[indexAt(t)].offset;
}

}  // namespace velmar
