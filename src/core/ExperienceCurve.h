#pragma once

#include <cstdint>

namespace velmar {

// The total experience a character needs to reach a level: a quartic up to
// level 10000, a power law beyond, levels capped at 65535.
class ExperienceCurve {
 public:
  static int64_t experienceForLevel(int32_t level);

 private:
  static double polynomial(double n);
};

}  // namespace velmar
