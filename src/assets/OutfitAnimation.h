#pragma once

#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One animation of a layered outfit. Frame k (from 1) is stored at k - 1
// with its layers in drawing order; a frame number without layers has
// empty arrays and time 0. Always loops. Immutable.
class OutfitAnimation {
 public:
  struct Frame {
    std::vector<fw::TextureRegion> regions;
    std::vector<fw::Vector2> offsets;
    std::vector<int> orders;
    std::vector<int> moValues;
  };

  OutfitAnimation(std::vector<Frame> frames, std::vector<float> frameTimes);

  // The arrays of the frame shown at t, without copying; empty arrays for
  // an animation without frames.
  const std::vector<fw::TextureRegion>& getLayerRegionsAt(float t) const { return frameAt(t).regions; }
  const std::vector<fw::Vector2>& getLayerOffsetsAt(float t) const { return frameAt(t).offsets; }
  const std::vector<int>& getLayerOrdersAt(float t) const { return frameAt(t).orders; }
  const std::vector<int>& getLayerMoValuesAt(float t) const { return frameAt(t).moValues; }
  float getTotalDuration() const { return totalDuration_; }
  const std::vector<Frame>& frames() const { return frames_; }
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  size_t frameIndexAt(float t) const;

 private:
  const Frame& frameAt(float t) const;

  std::vector<Frame> frames_;
  std::vector<float> frameTimes_;
  float totalDuration_;
};

}  // namespace velmar
