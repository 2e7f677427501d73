#pragma once

#include <cstddef>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// The frames of one sprite with their times (seconds) and offsets, played
// in a loop over the sum of the times. A sprite may have no frames: its
// frame lookups then give none and its offset (0, 0).
class FrameSequence {
 public:
  FrameSequence() = default;
  FrameSequence(std::vector<fw::TextureRegion> frames, std::vector<float> frameTimes, std::vector<int> offsetX,
                std::vector<int> offsetY);

  const std::vector<fw::TextureRegion>& frames() const { return frames_; }
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  const std::vector<int>& offsetX() const { return offsetX_; }
  const std::vector<int>& offsetY() const { return offsetY_; }
  size_t frameCount() const { return frames_.size(); }

  bool isAnimated() const { return frames_.size() > 1; }
  // 0 when not animated; else the frame whose time span holds t modulo
  // the total, the last of frameTimes when none does.
  size_t frameIndexAt(float t) const;
  // The frame at t; nullptr for a sprite without frames.
  const fw::TextureRegion* frameAt(float t) const;
  // The frame's offsets; (0, 0) for a sprite without frames.
  fw::Vector2 offsetAt(float t) const;
  // Sum of the frame times.
  float totalDuration() const;

  // Walks the times from the first: the first i with clipTime < times[i]
  // (after subtracting the earlier ones); past the end, the last index
  // (0 for no times).
  static size_t chooseFrame(const std::vector<float>& times, float clipTime);
  static float sum(const std::vector<float>& times);

 private:
  std::vector<fw::TextureRegion> frames_;
  std::vector<float> frameTimes_;
  std::vector<int> offsetX_;
  std::vector<int> offsetY_;
};

}  // namespace velmar
