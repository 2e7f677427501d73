/*
 * Checks how the effect setters turn raw numbers into a fade target and a remembered choice, and
 * how a status value becomes a fraction. An out-of-range weather mode or flash index sets the
 * target to 0 but leaves the last choice in place, so several checks depend on the calls made
 * before them.
 */
#include "world/ScreenEffects.h"

#include <gtest/gtest.h>

#include "world/PlayerStatus.h"

namespace velmar {
namespace {

TEST(ScreenEffectsTest, WeatherModesOutsideTheRangeOnlyFade) {
  ScreenEffects effects;
  effects.setWeatherMode(4);
  for (int mode : {0, 7, -1}) {
    effects.setWeatherMode(mode);
    EXPECT_EQ(effects.weatherMode, 4) << mode;
    EXPECT_FLOAT_EQ(effects.weatherTarget, 0.0f) << mode;
  }
  effects.setWeatherMode(6);
  EXPECT_EQ(effects.weatherMode, 6);
  EXPECT_FLOAT_EQ(effects.weatherTarget, 1.0f);
}

TEST(ScreenEffectsTest, ColourGradingClampsAndKeepsAnUnknownPreset) {
  struct Case {
    int percent, preset;
    float target;
    int presetAfter;
    bool active;
  } cases[] = {{150, 9, 1.0f, 3, true}, {-5, 2, 0.0f, 2, false}, {40, 7, 0.4f, 7, true}, {10, -1, 0.1f, 3, true}};
  for (const Case& k : cases) {
    ScreenEffects effects;
    effects.gradingPreset = 3;
    effects.setColorGrading(k.percent, k.preset);
    EXPECT_FLOAT_EQ(effects.gradingTarget, k.target) << k.percent;
    EXPECT_EQ(effects.gradingPreset, k.presetAfter) << k.percent;
    EXPECT_EQ(effects.gradingActive, k.active) << k.percent;
  }
}

TEST(ScreenEffectsTest, FlashRowsOneToEleven) {
  struct Case {
    int index;
    int row;
    float target;
  } cases[] = {{11, 11, 1.0f}, {12, 11, 0.0f}, {0, 11, 0.0f}, {1, 1, 1.0f}, {-3, 1, 0.0f}};
  // Shared by all rows, so their order matters: 12 and 0 keep the 11 set first, and -3 keeps the 1
  // set just before it.
  ScreenEffects effects;
  for (const Case& k : cases) {
    effects.setColourFlash(k.index);
    EXPECT_EQ(effects.flashColorIndex, k.row) << k.index;
    EXPECT_FLOAT_EQ(effects.flashTarget, k.target) << k.index;
  }
}

TEST(ScreenEffectsTest, WeatherZoneNeedsTheFullNightOnFloorSeven) {
  ScreenEffects effects;
  EXPECT_FALSE(effects.isInWeatherZone(30371, 31409, 7));
  effects.setWeatherMode(6);
  EXPECT_TRUE(effects.isInWeatherZone(30371, 31409, 7));
  EXPECT_TRUE(effects.isInWeatherZone(30167, 31454, 7));
  EXPECT_FALSE(effects.isInWeatherZone(30168, 31454, 7));
  EXPECT_FALSE(effects.isInWeatherZone(30371, 31409, 8));
  // The mode still reads 6 after this call, so the zone check cannot rest on the mode alone.
  effects.setWeatherMode(0);  // fading out
  EXPECT_FALSE(effects.isInWeatherZone(30371, 31409, 7));
  EXPECT_TRUE(ScreenEffects::isZoneLightId(7003));
  EXPECT_TRUE(ScreenEffects::isZoneLightId(5432));
  EXPECT_FALSE(ScreenEffects::isZoneLightId(5));
}

TEST(PlayerStatusTest, FractionsStayFiniteForAnyMaximum) {
  struct Case {
    int value, maximum;
    float fraction;
  } cases[] = {{50, 0, 1.0f}, {50, 100, 0.5f}, {-5, 10, 0.0f}, {7, -3, 1.0f}, {0, 0, 0.0f}, {3, 2, 1.0f}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(PlayerStatus::fraction(k.value, k.maximum), k.fraction);
  PlayerStatus status;
  status.setMaxHealth(0);
  EXPECT_EQ(status.maxHealth, 1);
}

}  // namespace
}  // namespace velmar
