/*
 * Checks which slots and icons the two status masks, the weather and the colour grading select, as
 * pure table lookups without a HUD. The helpers turn an answer into a map of the visible slots, so
 * a hidden slot is simply a missing key and a whole mask compares in one step.
 */
#include <gtest/gtest.h>

#include <map>

#include "hud/status/StatusIconTable.h"

namespace velmar {
namespace {

// slot -> icon of the shown slots.
std::map<int, int> shown(int mask, const StatusIconTable::ScreenState& screen = {}) {
  std::map<int, int> out;
  for (const auto& slot : StatusIconTable::maskSlots(mask, screen)) {
    if (slot.visible) out[slot.slot] = slot.icon;
  }
  return out;
}

std::map<int, int> shownWide(int mask) {
  std::map<int, int> out;
  for (const auto& slot : StatusIconTable::wideSlots(mask)) {
    if (slot.visible) out[slot.slot] = slot.icon;
  }
  return out;
}

TEST(StatusIconTableMask, EachBitShowsItsSlot) {
  const std::pair<int, std::map<int, int>> cases[] = {
      {0, {}},
      {0x8, {{0, 12}}},
      {0x100, {{2, 6}}},
      {0x40 | 0x80, {{3, 3}, {4, 4}}},
      {0x400 | 0x800, {{5, 14}, {6, 20}}},
      {0x1000, {{7, 18}}},
      {0x2000 | 0x4000 | 0x8000 | 0x20, {{8, 27}, {9, 28}, {10, 29}, {11, 30}}},
      // Tier bits show no slot.
      {0x1 | 0x2 | 0x4 | 0x200, {}},
  };
  for (const auto& [mask, slots] : cases) EXPECT_EQ(shown(mask), slots) << std::hex << mask;
  // Every slot of the list is answered, in order, slot 1 never shown.
  const auto all = StatusIconTable::maskSlots(-1, {});
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].slot, static_cast<int>(i));
  EXPECT_FALSE(all[1].visible);
}

TEST(StatusIconTableMask, TheTierIconTakesTheHighestTier) {
  // Tiers do not rank in bit order. 0x5 gives icon 1, and adding 0x2 to make 0x7 gives icon 2, so
  // 0x2 outranks 0x4; 0x200 stands above both.
  const std::pair<int, std::optional<int>> cases[] = {
      {0x207, 7}, {0x7, 2}, {0x5, 1}, {0x1, 0}, {0x8, std::nullopt}, {0, std::nullopt},
  };
  for (const auto& [mask, icon] : cases) EXPECT_EQ(StatusIconTable::tierIcon(mask), icon) << std::hex << mask;
}

TEST(StatusIconTableMask, WeatherShowsSlot12WhateverTheMask) {
  for (int mask : {0, 0xFFFF}) {
    // The braces hold the weather mode, whether grading is on, and the preset. at() throws when
    // the slot is missing, so a hidden slot fails the test too.
    EXPECT_EQ(shown(mask, {2, false, 0}).at(12), 31);
    EXPECT_EQ(shown(mask, {4, false, 0}).at(12), 32);
    for (int mode : {0, 1, 3, 5, 6}) EXPECT_EQ(shown(mask, {mode, false, 0}).count(12), 0u) << mode;
  }
}

TEST(StatusIconTableMask, Slot7ShowsTheGradedLookOnlyWithPreset3On) {
  EXPECT_EQ(shown(0x1000, {0, true, 3}).at(7), 33);
  EXPECT_EQ(shown(0x1000, {0, false, 3}).at(7), 18);
  EXPECT_EQ(shown(0x1000, {0, true, 2}).at(7), 18);
  // Grading only changes the picture: without bit 0x1000 the slot stays hidden.
  EXPECT_EQ(shown(0, {0, true, 3}).count(7), 0u);
}

TEST(StatusIconTableWide, BitPairsShareASlot) {
  // Slots do not follow bit order: 0x4 and 0x10 lead to slot 14, while the lower 0x2 goes with 0x8
  // to slot 15. The last row holds bits that show nothing.
  const std::pair<int, std::map<int, int>> cases[] = {
      {0, {}},
      {0x1, {{13, 34}}},
      {0x4, {{14, 35}}},
      {0x10, {{14, 35}}},
      {0x2, {{15, 36}}},
      {0x8, {{15, 36}}},
      {0x80 | 0x100, {{16, 37}, {17, 38}}},
      {0x40 | 0x20 | 0x200, {}},
  };
  for (const auto& [mask, slots] : cases) EXPECT_EQ(shownWide(mask), slots) << std::hex << mask;
}

}  // namespace
}  // namespace velmar
