#include "core/ExperienceCurve.h"

#include <cmath>

#include "framework/core/Numbers.h"

namespace velmar {

namespace {
constexpr int32_t kPolynomialTop = 10000;
constexpr int32_t kLevelCap = 65535;
constexpr double kPowerLawExponent = 3.6852;

int64_t nearest(double x) { return fw::Numbers::toLongSaturating(std::floor(x + 0.5)); }
}  // namespace

// The coefficients are the server's exact doubles, summed in the server's
// order, so that both sides agree to the last point of experience.
double ExperienceCurve::polynomial(double n) {
  double value = 0.8333 * std::pow(n, 4) + (-5 * std::pow(n, 3));
  value = value + 19.1667 * std::pow(n, 2);
  value = value + (-25 * n);
  return value + 10;
}

int64_t ExperienceCurve::experienceForLevel(int32_t level) {
  static const double top = polynomial(kPolynomialTop);
  if (level <= 1) return 0;
  if (level > kLevelCap) level = kLevelCap;
  if (level <= kPolynomialTop) return nearest(polynomial(level));
  return nearest(top * std::pow(level / 10000.0, kPowerLawExponent));
}

}  // namespace velmar
