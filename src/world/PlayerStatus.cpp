/*
 * Computes the fraction behind setHealth and setMana: 30 of 120 gives 0.25.
 */
#include "world/PlayerStatus.h"

namespace velmar {

float PlayerStatus::fraction(int value, int maximum) {
  float f = static_cast<float>(value) / static_cast<float>(maximum < 1 ? 1 : maximum);
  if (f < 0) return 0;
  return f > 1 ? 1 : f;
}

}  // namespace velmar
