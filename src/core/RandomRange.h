#pragma once

#include "core/AudioRandom.h"

namespace velmar {

// The volume range of a music track, drawn once per start.
class RandomRange {
 public:
  RandomRange() = default;
  RandomRange(float minimum, float maximum) : minimum_(minimum), maximum_(maximum) {}

  float getMinimum() const { return minimum_; }
  float getMaximum() const { return maximum_; }
  float sample(AudioRandom& random) const;

 private:
  float minimum_ = 1.0f;
  float maximum_ = 1.0f;
};

}  // namespace velmar
