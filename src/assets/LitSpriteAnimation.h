/*
 * Joins a frame sequence to the light its sprite casts; questions about time go straight to the
 * sequence, and the light values are handed back as given.
 */
#pragma once

#include <optional>

#include "assets/FrameSequence.h"
#include "framework/graphics/Color.h"

namespace velmar {

// A sprite's frames and the light it casts. Immutable.
class LitSpriteAnimation {
 public:
  LitSpriteAnimation(int id, FrameSequence frames, int lightSourceId, std::optional<fw::Color> lightColor)
      : id_(id), frames_(std::move(frames)), lightSourceId_(lightSourceId), lightColor_(lightColor) {}

  int getId() const { return id_; }
  bool isAnimated() const { return frames_.isAnimated(); }
  int getLightSourceId() const { return lightSourceId_; }
  // Empty when no colour was given. The colour and the source id are stored independently, so
  // neither tells whether the other was set.
  const std::optional<fw::Color>& getLightColor() const { return lightColor_; }
  // nullptr for a sprite without frames.
  const fw::TextureRegion* getFrameAt(float t) const { return frames_.frameAt(t); }
  fw::Vector2 getOffsetAt(float t) const { return frames_.offsetAt(t); }
  const FrameSequence& frames() const { return frames_; }

 private:
  int id_;
  FrameSequence frames_;
  int lightSourceId_;
  std::optional<fw::Color> lightColor_;
};

}  // namespace velmar
