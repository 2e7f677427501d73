/*
 * Collects an effect's variants and draws one with a chance proportional to its weight.
 */
#include "core/SoundGroup.h"

#include <algorithm>
#include <limits>

namespace velmar {

void SoundGroup::add(SoundVariant variant) {
  variant.weight = std::max(variant.weight, 0);
  // Saturates: a file of huge weights must not overflow the draw.
  weightSum_ = variant.weight > std::numeric_limits<int>::max() - weightSum_ ? std::numeric_limits<int>::max()
                                                                              : weightSum_ + variant.weight;
  variants_.push_back(std::move(variant));
}

const SoundVariant* SoundGroup::pick(AudioRandom& random) const {
  if (variants_.empty()) return nullptr;
  if (variants_.size() == 1) return &variants_.front();
  // When all weights are 0, each variant is equally likely.
  if (weightSum_ < 1) return &variants_[static_cast<size_t>(random.nextInt(static_cast<int>(variants_.size())))];
  // Picks the first variant whose running sum reaches r. With weights 1 and 3, r = 1 takes the
  // first and 2 to 4 the second.
  int64_t r = 1 + random.nextInt(weightSum_);
  int64_t running = 0;
  for (const auto& variant : variants_) {
    running += variant.weight;
    if (running >= r) return &variant;
  }
  return &variants_.back();
}

}  // namespace velmar
