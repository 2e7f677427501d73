/*
 * Checks the plain number rules behind the status bars, with no HUD or stage: short number texts,
 * bar widths in pixels, the level kept across 16-bit stats, and the way from experience to level
 * and bar width. The cases sit mostly on the edges, where rounding, clamping or a zero maximum
 * decides the result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/ExperienceCurve.h"
#include "hud/status/StatusFormulas.h"

namespace velmar {
namespace {

TEST(StatusFormulasBarNumber, ThousandsAndMillionsWithOneDecimalHalvesUp) {
  // Numbers below 10000, negative ones included, stay plain. 999949 is 999.949k and rounds to
  // 999.9k, while 999950 would round to 1000.0k and so moves up to 1.0M. Only exact multiples lose
  // the decimal, hence 1M for 1000000.
  const std::pair<int, std::string> cases[] = {
      {9999, "9999"},     {10000, "10k"},     {10500, "10.5k"},       {12250, "12.3k"},   {12345, "12.3k"},
      {999949, "999.9k"}, {999950, "1.0M"},   {1000000, "1M"},        {1500000, "1.5M"},  {2000000, "2M"},
      {-5, "-5"},         {0, "0"},           {INT_MAX, "2147.5M"},   {INT_MIN, "-2147483648"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(StatusFormulas::formatBarNumber(n), text) << n;
}

TEST(StatusFormulasBarText, PlainOrPercentByTheSetting) {
  EXPECT_EQ(StatusFormulas::barText(50, 200, true), "25%");
  // A maximum of 0 reads as 0% even with a current of 50, although barWidth fills the bar for such
  // a pair.
  EXPECT_EQ(StatusFormulas::barText(50, 0, true), "0%");
  EXPECT_EQ(StatusFormulas::barText(1, 3, true), "33%");
  EXPECT_EQ(StatusFormulas::barText(2, 3, true), "67%");
  EXPECT_EQ(StatusFormulas::barText(15000, 20000, false), "15k/20k");
  EXPECT_EQ(StatusFormulas::barText(50, 200, false), "50/200");
}

TEST(StatusFormulasBarWidth, AMaximumOfZeroNeverDivides) {
  // Without a maximum the sign of the current value decides between full and empty. Otherwise the
  // share is clamped: 300 of 200 gives 105, -1 of 200 gives 0, and 50 of 200 gives 26.25, rounded
  // to 26.
  struct Case {
    int current, maximum, width;
  } cases[] = {
      {0, 0, 0}, {5, 0, 105}, {-5, 0, 0}, {50, 200, 26}, {300, 200, 105}, {-1, 200, 0}, {1, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusFormulas::barWidth(105, c.current, c.maximum), c.width) << c.current << " of " << c.maximum;
  }
}

TEST(StatusFormulasLevel, TheFullLevelStaysWhileItsLow16BitsMatch) {
  StatusFormulas::LevelShown shown = StatusFormulas::levelFromStats(70000, 70000 % 65536);
  EXPECT_EQ(shown.shown, 70000);
  EXPECT_EQ(shown.fullLevel, 70000);
  shown = StatusFormulas::levelFromStats(shown.fullLevel, 12);
  EXPECT_EQ(shown.shown, 12);
  // A fullLevel of 0 means that no full level is known; the caller passes it back in with the next
  // stats.
  EXPECT_EQ(shown.fullLevel, 0);
  // Once forgotten, the 16-bit value stands even if it matched before.
  EXPECT_EQ(StatusFormulas::levelFromStats(shown.fullLevel, 4464).shown, 4464);
}

TEST(StatusFormulasExperience, TheThresholdOfALevelStartsAnEmptyBar) {
  for (int level : {2, 10, 250, 9000}) {
    const int64_t threshold = ExperienceCurve::experienceForLevel(level);
    EXPECT_EQ(StatusFormulas::findLevelForExperience(threshold, StatusFormulas::kHighestLevel), level);
    // One point below the threshold still belongs to the level before, so the lookup must not
    // round up.
    EXPECT_EQ(StatusFormulas::findLevelForExperience(threshold - 1, StatusFormulas::kHighestLevel), level - 1);
    const int64_t next = ExperienceCurve::experienceForLevel(level + 1);
    // The function is given no level. It has to find the level's base from the experience itself,
    // and at the threshold that base equals the value, so the width is 0.
    EXPECT_EQ(StatusFormulas::experienceBarWidth(threshold, next, 105), 0) << level;
    // Halfway through the level.
    EXPECT_EQ(StatusFormulas::experienceBarWidth(threshold + (next - threshold) / 2, next, 105), 53) << level;
  }
  EXPECT_EQ(StatusFormulas::findLevelForExperience(-1, StatusFormulas::kHighestLevel), 1);
  EXPECT_EQ(StatusFormulas::findLevelForExperience(INT64_MAX, StatusFormulas::kHighestLevel),
            StatusFormulas::kHighestLevel);
  // The result never drops below level 1, even with a limit of 0.
  EXPECT_EQ(StatusFormulas::findLevelForExperience(INT64_MAX, 0), 1);
}

TEST(StatusFormulasExperience, ANextValueNotAboveTheBaseMeansTheNextLevel) {
  const int64_t base = ExperienceCurve::experienceForLevel(20);
  const int64_t next = ExperienceCurve::experienceForLevel(21);
  const int64_t quarter = base + (next - base) / 4;
  // All three values are at or below the base and would make the span zero or negative, so the
  // curve's own next threshold is used: a quarter of 105 is 26.25, rounded to 26.
  for (int64_t serverNext : {base, base - 1, int64_t{0}}) {
    EXPECT_EQ(StatusFormulas::experienceBarWidth(quarter, serverNext, 105),
              StatusFormulas::experienceBarWidth(quarter, next, 105));
  }
  EXPECT_EQ(StatusFormulas::experienceBarWidth(quarter, next, 105), 26);
  // At the top level there is nothing left to reach: a span of 0 fills the bar.
  const int64_t top = ExperienceCurve::experienceForLevel(StatusFormulas::kHighestLevel);
  EXPECT_EQ(StatusFormulas::experienceBarWidth(top, 0, 105), 105);
  // Beyond the server's next value the bar stays full.
  EXPECT_EQ(StatusFormulas::experienceBarWidth(quarter, base + 1, 105), 105);
}

}  // namespace
}  // namespace velmar
