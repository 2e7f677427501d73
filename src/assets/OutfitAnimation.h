#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One animation of a layered outfit. Frame k (from 1) is at index k - 1
// with its layers in drawing order; a frame number without layers has
// empty arrays and time 0 (and costs no more than its time). Always
// loops. Immutable.
class OutfitAnimation {
 public:
  struct Frame {
    std::vector<fw::TextureRegion> regions;
    std::vector<fw::Vector2> offsets;
    std::vector<int> orders;
    std::vector<int> moValues;
  };

  // frames[k - 1] for k from 1 to frameTimes.size(); missing or empty
  // entries are frames without layers.
  OutfitAnimation(std::vector<std::pair<size_t, Frame>> framesWithLayers, std::vector<float> frameTimes);

  // The arrays of the frame shown at t, without copying; empty arrays for
  // an animation without frames.
  const std::vector<fw::TextureRegion>& getLayerRegionsAt(float t) const { return frameAt(t).regions; }
  const std::vector<fw::Vector2>& getLayerOffsetsAt(float t) const { return frameAt(t).offsets; }
  const std::vector<int>& getLayerOrdersAt(float t) const { return frameAt(t).orders; }
  const std::vector<int>& getLayerMoValuesAt(float t) const { return frameAt(t).moValues; }
  float getTotalDuration() const { return totalDuration_; }

  size_t frameCount() const { return frameTimes_.size(); }
  // The frame at index (0 for frame number 1).
  const Frame& frame(size_t index) const;
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  size_t frameIndexAt(float t) const;

 private:
  const Frame& frameAt(float t) const;

  std::vector<Frame> frames_;
  // Per frame index: its position in frames_, or -1 without layers.
  std::vector<int32_t> slots_;
  std::vector<float> frameTimes_;
  float totalDuration_;
};

}  // namespace velmar
