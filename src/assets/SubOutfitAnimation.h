#pragma once

#include <optional>

#include "assets/FrameSequence.h"
#include "framework/graphics/Color.h"

namespace velmar {

// An extra animated graphic drawn over a figure's outfit, with an optional
// light. Immutable.
class SubOutfitAnimation {
 public:
  SubOutfitAnimation(int id, FrameSequence frames, int lightSourceId, std::optional<fw::Color> lightColor)
      : id_(id), frames_(std::move(frames)), lightSourceId_(lightSourceId), lightColor_(lightColor) {}

  int getId() const { return id_; }
  bool isAnimated() const { return frames_.isAnimated(); }
  const fw::TextureRegion* getFrameAt(float age) const { return frames_.frameAt(age); }
  fw::Vector2 getOffsetAt(float age) const { return frames_.offsetAt(age); }
  int getLightSourceId() const { return lightSourceId_; }
  const std::optional<fw::Color>& getLightColor() const { return lightColor_; }
  const FrameSequence& frames() const { return frames_; }

 private:
  int id_;
  FrameSequence frames_;
  int lightSourceId_;
  std::optional<fw::Color> lightColor_;
};

}  // namespace velmar
