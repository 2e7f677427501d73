/*
 * Picks the frame for a time by folding it into one loop: with times 0.25 and 0.5, t = 1.0 folds
 * to 0.25, which is past frame 0 and gives frame 1.
 */
#include "assets/FrameSequence.h"

#include <cmath>

namespace velmar {

size_t FrameSequence::frameIndexAt(float t) const {
  if (!isAnimated()) return 0;
  // If the times sum to zero, fmod returns NaN, which is below no frame time, so the last frame is
  // chosen.
  return chooseFrameOf(frames_, std::fmod(t, totalDuration()));
}

const fw::TextureRegion* FrameSequence::frameAt(float t) const {
  size_t index = frameIndexAt(t);
  return index < frames_.size() ? &frames_[index].region : nullptr;
}

fw::Vector2 FrameSequence::offsetAt(float t) const {
  size_t index = frameIndexAt(t);
  if (index >= frames_.size()) return {};
  return {static_cast<float>(frames_[index].offsetX), static_cast<float>(frames_[index].offsetY)};
}

}  // namespace velmar
