/*
 * Draws linearly between the bounds; equal bounds consume no random number.
 */
#include "core/RandomRange.h"

namespace velmar {

float RandomRange::sample(AudioRandom& random) const {
  if (minimum_ == maximum_) return minimum_;
  return minimum_ + random.nextFloat() * (maximum_ - minimum_);
}

}  // namespace velmar
