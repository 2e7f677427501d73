/*
 * Translates server bit masks into slot, visibility and icon triples by fixed tables, without
 * touching the stage. Most slots test bits through bitSlot; the weather slot and the grading icon
 * depend on the screen state instead.
 */
#include "hud/status/StatusIconTable.h"

namespace velmar {

namespace {

StatusIconTable::SlotIcon bitSlot(int slot, int mask, int bit, int icon) { return {slot, (mask & bit) != 0, icon}; }

}  // namespace

std::array<StatusIconTable::SlotIcon, StatusIconTable::kMaskSlots> StatusIconTable::maskSlots(
    int mask, const ScreenState& screen) {
  const bool weatherIcon = screen.weatherMode == 2 || screen.weatherMode == 4;
  // Slot 1 stays hidden whatever the mask holds, but keeps its entry so that array position equals
  // slot number.
  return {{
      bitSlot(0, mask, 0x8, 12),
      {1, false, 0},
      bitSlot(2, mask, 0x100, 6),
      bitSlot(3, mask, 0x40, 3),
      bitSlot(4, mask, 0x80, 4),
      bitSlot(5, mask, 0x400, 14),
      bitSlot(6, mask, 0x800, 20),
      bitSlot(7, mask, 0x1000, gradingIconIndex(screen)),
      bitSlot(8, mask, 0x2000, 27),
      bitSlot(9, mask, 0x4000, 28),
      bitSlot(10, mask, 0x8000, 29),
      bitSlot(11, mask, 0x20, 30),
      {12, weatherIcon, screen.weatherMode == 2 ? 31 : 32},
  }};
}

std::optional<int> StatusIconTable::tierIcon(int mask) {
  // The order of the tests is the priority: a mask of 0x6 has both 0x2 and 0x4 set and gives icon
  // 2.
  if (mask & 0x200) return 7;
  if (mask & 0x2) return 2;
  if (mask & 0x4) return 1;
  if (mask & 0x1) return 0;
  return std::nullopt;
}

// Slots 14 and 15 watch two bits each and either is enough: 0x10 alone shows slot 14.
std::array<StatusIconTable::SlotIcon, StatusIconTable::kWideSlots> StatusIconTable::wideSlots(int mask) {
  return {{
      bitSlot(13, mask, 0x1, 34),
      bitSlot(14, mask, 0x4 | 0x10, 35),
      bitSlot(15, mask, 0x2 | 0x8, 36),
      bitSlot(16, mask, 0x80, 37),
      bitSlot(17, mask, 0x100, 38),
  }};
}

int StatusIconTable::gradingIconIndex(const ScreenState& screen) {
  return screen.gradingOn && screen.gradingPreset == 3 ? 33 : 18;
}

}  // namespace velmar
