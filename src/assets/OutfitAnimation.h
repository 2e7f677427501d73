#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// One animation of a layered outfit, a view into the arrays its outfit
// owns (an outfit keeps the layers of all its animations side by side).
// Frame k (from 1) is at index k - 1 with its layers in drawing order; a
// frame number without layers has no layers and time 0. Always loops.
class OutfitAnimation {
 public:
  struct Layer {
    fw::TextureRegion region;
    fw::Vector2 offset;
    int order = 0;
    int mo = 0;
  };
  // A frame's layers: layers [begin, begin + count) of the outfit's array.
  struct Slot {
    uint32_t begin = 0;
    uint32_t count = 0;
  };

  // slots and frameTimes run in parallel, one per frame index; every slot
  // names layers within layers.
  OutfitAnimation(std::span<const Layer> layers, std::span<const Slot> slots, std::span<const float> frameTimes);

  // The layers of the frame shown at t, without copying; none for an
  // animation without frames.
  std::span<const Layer> getLayersAt(float t) const { return frame(frameIndexAt(t)); }
  float getTotalDuration() const { return totalDuration_; }

  size_t frameCount() const { return frameTimes_.size(); }
  // The layers of the frame at index (0 for frame number 1).
  std::span<const Layer> frame(size_t index) const;
  std::span<const float> frameTimes() const { return frameTimes_; }
  size_t frameIndexAt(float t) const;

 private:
  std::span<const Layer> layers_;
  std::span<const Slot> slots_;
  std::span<const float> frameTimes_;
  float totalDuration_;
};

}  // namespace velmar
