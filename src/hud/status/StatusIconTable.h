#pragma once

#include <array>
#include <optional>

namespace velmar {

// Which status-icon slots a server mask shows and with which icon of the
// status-symbol sheet.
class StatusIconTable {
 public:
  static constexpr int kSlotCount = 18;
  static constexpr int kMaskSlots = 13;  // slots 0..12 follow the status mask
  static constexpr int kWideSlots = 5;   // slots 13..17 follow the wide mask

  struct SlotIcon {
    int slot;
    bool visible;
    int icon;  // meaningful only when visible
  };

  // What slots 0..12 and the tier icon depend on besides the mask.
  struct ScreenState {
    int weatherMode = 0;  // the last weather mode switched on (1..6)
    bool gradingOn = false;
    int gradingPreset = 0;
  };

  // Slots 0..12 in order.
  static std::array<SlotIcon, kMaskSlots> maskSlots(int mask, const ScreenState& screen);
  // The account-tier icon of the counter bar; none when no tier bit is set.
  static std::optional<int> tierIcon(int mask);
  // Slots 13..17 in order.
  static std::array<SlotIcon, kWideSlots> wideSlots(int mask);
  // Slot 7's icon: the graded look while preset 3 grades the screen.
  static int gradingIconIndex(const ScreenState& screen);
};

}  // namespace velmar
