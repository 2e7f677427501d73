/*
 * Checks the total experience needed for a level: known values, the change from a polynomial to a
 * power law above level 10000, the cap at level 65535, and steady growth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ExperienceCurve.h"

namespace velmar {
namespace {

// At level 2 the polynomial gives 13.3328 - 40 + 76.6668 - 50 + 10 = 9.9996, which rounds to 10.
// Levels below 1 give 0.
TEST(ExperienceCurve, ReferenceValues) {
  struct Row {
    int level;
    int64_t experience;
  } rows[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 10}, {3, 40}, {4, 110}, {5, 260}, {10, 5010}, {20, 100505}};
  for (const Row& r : rows) EXPECT_EQ(ExperienceCurve::experienceForLevel(r.level), r.experience) << r.level;
}

TEST(ExperienceCurve, PolynomialUpToTenThousandThenPowerLaw) {
  double n = 10000;
  // The terms are added one by one because the last bits of a double depend on the order, and the
  // results are compared exactly.
  double top = 0.8333 * std::pow(n, 4) + (-5 * std::pow(n, 3));
  top = top + 19.1667 * std::pow(n, 2);
  top = top + (-25 * n);
  top = top + 10;
  EXPECT_EQ(ExperienceCurve::experienceForLevel(10000), static_cast<int64_t>(std::floor(top + 0.5)));
  EXPECT_EQ(ExperienceCurve::experienceForLevel(10001),
            static_cast<int64_t>(std::floor(top * std::pow(1.0001, 3.6852) + 0.5)));
  // 6.5535 is 65535 / 10000; higher levels keep this value.
  int64_t cap = static_cast<int64_t>(std::floor(top * std::pow(6.5535, 3.6852) + 0.5));
  EXPECT_EQ(ExperienceCurve::experienceForLevel(65535), cap);
  EXPECT_EQ(ExperienceCurve::experienceForLevel(65536), cap);
  EXPECT_EQ(ExperienceCurve::experienceForLevel(100000), cap);
  EXPECT_EQ(ExperienceCurve::experienceForLevel(INT32_MAX), cap);
}

TEST(ExperienceCurve, GrowsWithEveryLevel) {
  int64_t previous = 0;
  for (int level = 2; level <= 65535; level += 7) {
    int64_t e = ExperienceCurve::experienceForLevel(level);
    ASSERT_GT(e, previous) << level;
    previous = e;
  }
}

}  // namespace
}  // namespace velmar
