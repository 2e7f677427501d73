#include "LocalPlayerKit.h"

#include "WorldArtIds.h"
#include "mapgen/ServerMessages.h"

namespace velmar::localworld {

namespace {
constexpr int kSkillSlot = 101;  // the first of the HUD's two skill slots
}  // namespace

int LocalPlayerKit::itemId(int n) { return worldart::id(n); }

LocalPlayerKit::LocalPlayerKit() {
  // The content's first sixteen things, one of each picture.
  for (int i = 0; i < kSlotCount; ++i) slots_[static_cast<size_t>(i)] = Slot{itemId(i), i % 4 == 0 ? 5 : 1};
}

void LocalPlayerKit::sendAll(const LocalReply& reply) const {
  mapgen::MessageBytes stats;
  // health, max, mana, max, experience, next level, mana cooldown, counter, level, status mask
  stats.u8(150).u16(84).u16(100).u16(40).u16(60).i64(1250).i64(2000).u16(0).i32(0).u16(3).u16(0);
  reply(stats);
  mapgen::MessageBytes slots;
  slots.u8(140);
  for (const Slot& s : slots_) slots.u16(s.itemId);
  for (const Slot& s : slots_) slots.u8(s.count);
  reply(slots);
  // One skill in the first skill slot, by its picture, ready to use.
  reply(mapgen::MessageBytes().u8(161).u8(kSkillSlot).u8(1).u16(kSkillId).u8(1).u16(0));
}

void LocalPlayerKit::setSlot(int index, Slot value, const LocalReply& reply) {
  slots_[static_cast<size_t>(index)] = value;
  const int wireSlot = index + 1;  // the wire numbers slots from 1
  if (value.itemId == 0) {
    reply(mapgen::MessageBytes().u8(142).u8(wireSlot));
  } else {
    reply(mapgen::MessageBytes().u8(141).u8(wireSlot).u16(value.itemId).u8(value.count));
  }
}

}  // namespace velmar::localworld
