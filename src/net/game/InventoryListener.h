#pragma once

#include <array>
#include <string>

namespace velmar {

// Item slots and the info text from the game server (reader thread).
class InventoryListener {
 public:
  static constexpr int kSlotCount = 16;
  using SlotValues = std::array<int, kSlotCount>;

  virtual ~InventoryListener() = default;

  virtual void onAllSlots(const SlotValues& itemIds, const SlotValues& counts) = 0;
  virtual void onSlotCleared(int slot) = 0;
  virtual void onSlot(int slot, int itemId, int count) = 0;
  virtual void onInfoText(const std::string& text) = 0;
};

}  // namespace velmar
