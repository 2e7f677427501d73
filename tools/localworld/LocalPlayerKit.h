#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "LocalReply.h"
#include "WorldArtIds.h"

namespace velmar::localworld {

// What the player carries: stats, the sixteen item slots (each filled with
// a different item of the content) and one skill. The depot moves items in and out.
class LocalPlayerKit {
 public:
  static constexpr int kSlotCount = 16;
  struct Slot {
    int itemId = 0;
    int count = 0;
  };

  LocalPlayerKit();

  // Stats, every slot and the skill, as the world sends them after a login.
  void sendAll(const LocalReply& reply) const;

  const Slot& slot(int index) const { return slots_[static_cast<size_t>(index)]; }
  // A slot (0-based) changed: the state and its message (141, or 142 when
  // emptied).
  void setSlot(int index, Slot value, const LocalReply& reply);

  static bool validSlot(int index) { return index >= 0 && index < kSlotCount; }
  // The content's item number n (worldart::item).
  static int itemId(int n);
  // The one skill, shown by its icon.
  static constexpr int kSkillId = worldart::id(worldart::icon::kSpark);

 private:
  std::array<Slot, kSlotCount> slots_;
};

}  // namespace velmar::localworld
