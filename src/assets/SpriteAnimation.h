#pragma once

#include <optional>
#include <span>

#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One clip of a creature sprite: frames of 0.1 s each, looping or played
// once, and the creature's light. A view into the frames its set owns (a
// set keeps the frames of all its clips side by side).
class SpriteAnimation {
 public:
  struct Frame {
    fw::TextureRegion region;
    fw::Vector2 offset;
    float time = 0.0f;
  };

  SpriteAnimation(std::span<const Frame> frames, bool loop, int lightSourceId, std::optional<fw::Color> lightColor);

  // nullptr for a clip without frames.
  const fw::TextureRegion* getFrameAt(float t) const;
  // (0, 0) for a clip without frames.
  fw::Vector2 getOffsetAt(float t) const;
  float getTotalDuration() const { return totalDuration_; }
  int getLightSourceId() const { return lightSourceId_; }
  const std::optional<fw::Color>& getLightColor() const { return lightColor_; }
  bool isLooping() const { return loop_; }
  std::span<const Frame> frames() const { return frames_; }

 private:
  size_t indexAt(float t) const;

  std::span<const Frame> frames_;
  bool loop_;
  int lightSourceId_;
  std::optional<fw::Color> lightColor_;
  float totalDuration_;
};

}  // namespace velmar
