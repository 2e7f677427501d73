#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One animation of a layered outfit. Frame k (from 1) is at index k - 1
// with its layers in drawing order; a frame number without layers has
// empty arrays and time 0 (and costs no more than its time). The layers of
// all frames are kept side by side in one set of arrays. Always loops.
// Immutable.
class OutfitAnimation {
 public:
  // The layers of one frame: views into the animation's arrays.
  struct Frame {
    std::span<const fw::TextureRegion> regions;
    std::span<const fw::Vector2> offsets;
    std::span<const int> orders;
    std::span<const int> moValues;
  };
  // The layers of every frame, frame after frame.
  struct Layers {
    std::vector<fw::TextureRegion> regions;
    std::vector<fw::Vector2> offsets;
    std::vector<int> orders;
    std::vector<int> moValues;

    void reserve(size_t count);
    void add(fw::TextureRegion region, fw::Vector2 offset, int order, int mo);
    size_t size() const { return regions.size(); }
  };
  // Frame index's layers: layers [begin, begin + count).
  struct FrameLayers {
    size_t index = 0;
    size_t begin = 0;
    size_t count = 0;
  };

  // frames name layers for indices below frameTimes.size(); other indices,
  // and frames without layers, are frames without layers.
  OutfitAnimation(Layers layers, const std::vector<FrameLayers>& frames, std::vector<float> frameTimes);

  // The arrays of the frame shown at t, without copying; empty arrays for
  // an animation without frames.
  std::span<const fw::TextureRegion> getLayerRegionsAt(float t) const { return frameAt(t).regions; }
  std::span<const fw::Vector2> getLayerOffsetsAt(float t) const { return frameAt(t).offsets; }
  std::span<const int> getLayerOrdersAt(float t) const { return frameAt(t).orders; }
  std::span<const int> getLayerMoValuesAt(float t) const { return frameAt(t).moValues; }
  float getTotalDuration() const { return totalDuration_; }

  size_t frameCount() const { return frameTimes_.size(); }
  // The frame at index (0 for frame number 1).
  Frame frame(size_t index) const;
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  size_t frameIndexAt(float t) const;

 private:
  Frame frameAt(float t) const;

  Layers layers_;
  // Per frame index: its first layer and count; a count of 0 without layers.
  std::vector<std::pair<uint32_t, uint32_t>> slots_;
  std::vector<float> frameTimes_;
  float totalDuration_;
};

}  // namespace velmar
