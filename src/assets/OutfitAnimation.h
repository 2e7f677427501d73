#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One animation of a layered outfit. Frame k (from 1) is at index k - 1
// with its layers in drawing order; a frame number without layers has no
// layers and time 0 (and costs no more than its time). The layers of all
// frames are kept side by side in one array. Always loops. Immutable.
class OutfitAnimation {
 public:
  struct Layer {
    fw::TextureRegion region;
    fw::Vector2 offset;
    int order = 0;
    int mo = 0;
  };
  // Frame index's layers: layers [begin, begin + count).
  struct FrameLayers {
    size_t index = 0;
    size_t begin = 0;
    size_t count = 0;
  };

  // frames name layers for indices below frameTimes.size(); other indices,
  // and frames without layers, are frames without layers.
  OutfitAnimation(std::vector<Layer> layers, const std::vector<FrameLayers>& frames, std::vector<float> frameTimes);

  // The layers of the frame shown at t, without copying; none for an
  // animation without frames.
  std::span<const Layer> getLayersAt(float t) const { return frame(frameIndexAt(t)); }
  float getTotalDuration() const { return totalDuration_; }

  size_t frameCount() const { return frameTimes_.size(); }
  // The layers of the frame at index (0 for frame number 1).
  std::span<const Layer> frame(size_t index) const;
  const std::vector<float>& frameTimes() const { return frameTimes_; }
  size_t frameIndexAt(float t) const;

 private:
  std::vector<Layer> layers_;
  // Per frame index: its first layer and count; a count of 0 without layers.
  std::vector<std::pair<uint32_t, uint32_t>> slots_;
  std::vector<float> frameTimes_;
  float totalDuration_;
};

}  // namespace velmar
