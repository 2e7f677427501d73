#pragma once

#include <optional>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One clip of a creature sprite: frames of 0.1 s each, looping or played
// once, and the creature's light. Immutable.
class SpriteAnimation {
 public:
  SpriteAnimation(std::vector<fw::TextureRegion> frames, std::vector<float> frameTimes,
                  std::vector<fw::Vector2> offsets, bool loop, int lightSourceId,
                  std::optional<fw::Color> lightColor);

  // nullptr for a clip without frames.
  const fw::TextureRegion* getFrameAt(float t) const;
  // (0, 0) for a clip without offsets.
  fw::Vector2 getOffsetAt(float t) const;
  float getTotalDuration() const { return totalDuration_; }
  int getLightSourceId() const { return lightSourceId_; }
  const std::optional<fw::Color>& getLightColor() const { return lightColor_; }
  bool isLooping() const { return loop_; }
  const std::vector<fw::TextureRegion>& frames() const { return frames_; }
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  const std::vector<fw::Vector2>& offsets() const { return offsets_; }

 private:
  size_t indexAt(float t, size_t count) const;

  std::vector<fw::TextureRegion> frames_;
  std::vector<float> frameTimes_;
  std::vector<fw::Vector2> offsets_;
  bool loop_;
  int lightSourceId_;
  std::optional<fw::Color> lightColor_;
  float totalDuration_;
};

}  // namespace velmar
