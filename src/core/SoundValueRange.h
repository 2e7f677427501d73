#pragma once

#include "core/AudioRandom.h"

namespace velmar {

// A volume drawn at random between two bounds for each play.
class SoundValueRange {
 public:
  SoundValueRange() = default;
  SoundValueRange(float minimum, float maximum) : minimum_(minimum), maximum_(maximum) {}

  float getMinimum() const { return minimum_; }
  float getMaximum() const { return maximum_; }
  float sample(AudioRandom& random) const;

 private:
  float minimum_ = 1.0f;
  float maximum_ = 1.0f;
};

}  // namespace velmar
