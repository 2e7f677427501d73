#pragma once

#include <vector>

#include "core/AudioRandom.h"
#include "core/SoundVariant.h"

namespace velmar {

// The variants of one effect number, picked at random by weight.
class SoundGroup {
 public:
  explicit SoundGroup(int id = 0) : id_(id) {}

  int getId() const { return id_; }
  const std::vector<SoundVariant>& getVariants() const { return variants_; }
  int getWeightSum() const { return weightSum_; }

  void add(SoundVariant variant);
  // nullptr when there are no variants.
  const SoundVariant* pick(AudioRandom& random) const;

 private:
  int id_;
  std::vector<SoundVariant> variants_;
  int weightSum_ = 0;
};

}  // namespace velmar
