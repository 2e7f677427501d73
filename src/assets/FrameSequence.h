#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// The frames of one sprite with their times (seconds) and offsets, played
// in a loop over the sum of the times. A sprite may have no frames: its
// frame lookups then give none and its offset (0, 0).
class FrameSequence {
 public:
  struct Frame {
    fw::TextureRegion region;
    float time = 0.0f;
    int offsetX = 0;
    int offsetY = 0;
  };

  FrameSequence() = default;
  // Each frame with its own time and offsets, side by side: one array per
  // sprite, as there are thousands of sprites.
  explicit FrameSequence(std::vector<Frame> frames) : frames_(std::move(frames)) {}

  const std::vector<Frame>& frames() const { return frames_; }
  size_t frameCount() const { return frames_.size(); }

  bool isAnimated() const { return frames_.size() > 1; }
  // 0 when not animated; else the frame whose time span holds t modulo
  // the total, the last frame when none does.
  size_t frameIndexAt(float t) const;
  // The frame at t; nullptr for a sprite without frames.
  const fw::TextureRegion* frameAt(float t) const;
  // The frame's offsets; (0, 0) for a sprite without frames.
  fw::Vector2 offsetAt(float t) const;
  // Sum of the frame times.
  float totalDuration() const { return sumOf(frames_); }

  // Walks the times from the first: the first i with clipTime < times[i]
  // (after subtracting the earlier ones); past the end, the last index
  // (0 for no times).
  static size_t chooseFrame(std::span<const float> times, float clipTime) {
    return chooseFrameBy(times, clipTime, [](float time) { return time; });
  }
  static float sum(std::span<const float> times) {
    return sumBy(times, [](float time) { return time; });
  }
  // The same over frames that carry their own time.
  template <typename Frames>
  static size_t chooseFrameOf(const Frames& frames, float clipTime) {
    return chooseFrameBy(frames, clipTime, [](const auto& frame) { return frame.time; });
  }
  template <typename Frames>
  static float sumOf(const Frames& frames) {
    return sumBy(frames, [](const auto& frame) { return frame.time; });
  }

 private:
  template <typename Items, typename TimeOf>
  static size_t chooseFrameBy(const Items& items, float clipTime, TimeOf timeOf) {
    float r = clipTime;
    for (size_t i = 0; i < items.size(); ++i) {
      if (r < timeOf(items[i])) return i;
      r -= timeOf(items[i]);
    }
    return items.empty() ? 0 : items.size() - 1;
  }
  template <typename Items, typename TimeOf>
  static float sumBy(const Items& items, TimeOf timeOf) {
    float total = 0;
    for (const auto& item : items) total += timeOf(item);
    return total;
  }

  std::vector<Frame> frames_;
};

}  // namespace velmar
