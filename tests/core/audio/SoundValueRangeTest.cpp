/*
 * Covers turning volume text into a range of fractions, clamping to 0 to 1, and drawing random
 * samples from a range. Parsing and clamping are static functions of SfxManager, so no manager or
 * audio backend is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/SfxManager.h"
#include "core/SoundValueRange.h"

namespace velmar {
namespace {

struct RangeCase {
  std::optional<std::string> text;
  float minimum;
  float maximum;
};

TEST(SoundValueRangeTest, ParsesPercentagesAndRanges) {
  // Numbers are percentages, clamped to 0 to 100 and put in ascending order: "50--20" reads as 50
  // and -20, giving 0.0 to 0.5. If either part is unreadable, the whole text falls back to the
  // default.
  const RangeCase cases[] = {
      {std::nullopt, 1.0f, 1.0f},
      {"", 1.0f, 1.0f},
      {"   ", 1.0f, 1.0f},
      {"80", 0.8f, 0.8f},
      {" 35 ", 0.35f, 0.35f},
      {"12.5", 0.125f, 0.125f},
      {"40-90", 0.4f, 0.9f},
      {"90-40", 0.4f, 0.9f},
      {" 20 - 60 ", 0.2f, 0.6f},
      {"150", 1.0f, 1.0f},
      {"50-150", 0.5f, 1.0f},
      {"-5", 0.0f, 0.0f},
      {"0", 0.0f, 0.0f},
      {"abc", 1.0f, 1.0f},
      {"50-abc", 1.0f, 1.0f},
      {"30-", 1.0f, 1.0f},
      {"-5-10", 1.0f, 1.0f},
      {"50--20", 0.0f, 0.5f},
      {"nan", 1.0f, 1.0f},
      {"NaN-50", 1.0f, 1.0f},
      {"inf", 1.0f, 1.0f},
      {"80%", 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? "\"" + *c.text + "\"" : "absent");
    auto range = SfxManager::parseRange(c.text);
    EXPECT_FLOAT_EQ(range.getMinimum(), c.minimum);
    EXPECT_FLOAT_EQ(range.getMaximum(), c.maximum);
  }
}

TEST(SoundValueRangeTest, DefaultPercentageAppliesOnlyToUnreadableText) {
  EXPECT_FLOAT_EQ(SfxManager::parseRange(std::nullopt, 50).getMaximum(), 0.5f);
  EXPECT_FLOAT_EQ(SfxManager::parseRange("x", 50).getMinimum(), 0.5f);
  EXPECT_FLOAT_EQ(SfxManager::parseRange("20", 50).getMinimum(), 0.2f);
}

TEST(SoundValueRangeTest, ClampKeepsVolumesInRange) {
  EXPECT_EQ(SfxManager::clamp01(-0.5f), 0.0f);
  EXPECT_EQ(SfxManager::clamp01(1.5f), 1.0f);
  EXPECT_EQ(SfxManager::clamp01(0.25f), 0.25f);
  // NaN fails every comparison, so it needs its own outcome, which is 0.
  EXPECT_EQ(SfxManager::clamp01(std::nanf("")), 0.0f);
}

TEST(SoundValueRangeTest, SamplesStayWithinTheRange) {
  AudioRandom random(7);
  // Equal ends return that exact value, hence the exact comparison.
  EXPECT_EQ(SoundValueRange(0.3f, 0.3f).sample(random), 0.3f);
  SoundValueRange range(0.4f, 0.9f);
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 2000; ++i) {
    float value = range.sample(random);
    ASSERT_GE(value, 0.4f);
    ASSERT_LT(value, 0.9f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // A tenth of the range lies below 0.45 and a tenth above 0.85, so samples must reach both ends.
  EXPECT_LT(lowest, 0.45f);
  EXPECT_GT(highest, 0.85f);
}

}  // namespace
}  // namespace velmar
