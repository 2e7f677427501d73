/*
 * Picks the frame to show for a given time from a list that is never empty. The caller keeps the
 * clock and passes the elapsed time in, so one animation can serve several users at different
 * times. Duration and mode may be changed between calls and take effect at the next lookup.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fw {

// Frames shown one after another, frameDuration seconds each.
template <typename T>
class Animation {
 public:
  enum class PlayMode { Normal, Reversed, Loop, LoopReversed };

  Animation(float frameDuration, std::vector<T> frames, PlayMode mode = PlayMode::Normal)
      : frameDuration_(frameDuration), frames_(std::move(frames)), mode_(mode) {
    if (frames_.empty()) throw std::invalid_argument("Animation needs at least one frame");
  }

  // Looping: frame = floor(t / frameDuration) mod n. Normal: the last frame stays.
  size_t getKeyFrameIndex(float stateTime) const {
    size_t n = frames_.size();
    // The negated comparisons also catch NaN. At time 0 or before, the reversed modes start on the
    // last frame; everything else that ends here gets frame 0.
    if (n == 1 || !(frameDuration_ > 0) || !(stateTime > 0)) {
      return (mode_ == PlayMode::Reversed || mode_ == PlayMode::LoopReversed) && n > 1 && !(stateTime > 0) ? n - 1 : 0;
    }
    double steps = std::floor(static_cast<double>(stateTime) / frameDuration_);
    // Converting a double too large for the integer type is undefined, so huge, infinite and NaN
    // counts are capped first.
    if (!(steps < 1e15)) steps = 1e15;
    auto frame = static_cast<unsigned long long>(steps);
    switch (mode_) {
      case PlayMode::Normal:
        return frame >= n ? n - 1 : static_cast<size_t>(frame);
      case PlayMode::Reversed:
        return frame >= n ? 0 : n - 1 - static_cast<size_t>(frame);
      case PlayMode::Loop:
        return static_cast<size_t>(frame % n);
      case PlayMode::LoopReversed:
        // With 3 frames of 0.5 s, time 2.2 is step 4, 4 mod 3 is 1, and the index is 2 - 1 = 1.
        return n - 1 - static_cast<size_t>(frame % n);
    }
    return 0;
  }
  const T& getKeyFrame(float stateTime) const { return frames_[getKeyFrameIndex(stateTime)]; }
  bool isAnimationFinished(float stateTime) const {
    // The mode is not consulted: a looping animation also counts as finished after its first pass.
    return frameDuration_ <= 0 || stateTime / frameDuration_ >= static_cast<float>(frames_.size());
  }

  float getFrameDuration() const { return frameDuration_; }
  void setFrameDuration(float duration) { frameDuration_ = duration; }
  float getAnimationDuration() const { return frameDuration_ * static_cast<float>(frames_.size()); }
  PlayMode getPlayMode() const { return mode_; }
  void setPlayMode(PlayMode mode) { mode_ = mode; }
  const std::vector<T>& getKeyFrames() const { return frames_; }

 private:
  float frameDuration_;
  std::vector<T> frames_;
  PlayMode mode_;
};

}  // namespace fw
