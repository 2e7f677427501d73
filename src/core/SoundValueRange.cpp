/*
 * Draws a volume between the bounds; equal bounds use no random number.
 */
#include "core/SoundValueRange.h"

namespace velmar {

float SoundValueRange::sample(AudioRandom& random) const {
  if (minimum_ == maximum_) return minimum_;
  return minimum_ + random.nextFloat() * (maximum_ - minimum_);
}

}  // namespace velmar
