#include "LocalDepot.h"

#include <algorithm>

#include "mapgen/ServerMessages.h"

namespace velmar::localworld {

LocalDepot::LocalDepot(LocalPlayerKit& kit) : kit_(kit) {
  // A few things left there before: one on each page.
  slots_[0] = {LocalPlayerKit::itemId(worldart::item::kCoins), 3};
  slots_[kSlotsPerPage + 2] = {LocalPlayerKit::itemId(worldart::item::kKey), 1};
}

const LocalPlayerKit::Slot& LocalDepot::slot(int page, int index) const {
  return slots_[static_cast<size_t>(page * kSlotsPerPage + index)];
}

void LocalDepot::open(int page, const LocalReply& reply) {
  open_ = true;
  page_ = page;
  mapgen::MessageBytes m;
  m.u8(177).text("Depot chest").u8(page + 1).u8(kPages).u8(kSlotsPerPage).u8(kSlotsPerPage);
  for (int i = 0; i < kSlotsPerPage; ++i) m.u16(at(i).itemId);
  for (int i = 0; i < kSlotsPerPage; ++i) m.u8(at(i).count);
  reply(m);
}

bool LocalDepot::onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply) {
  if (payload.empty()) return false;
  const int opcode = payload[0];
  if (opcode != 164 && opcode != 165 && opcode != 169) return false;
  if (!open_) return true;  // nothing to move without the chest open
  if (opcode == 169) {
    // Every request is answered, a page beyond either end with the nearest
    // page: the window keeps its page buttons locked until an answer comes.
    const int asked = payload.size() >= 2 ? payload[1] : page_ + 1;
    open(std::clamp(asked, 1, kPages) - 1, reply);
    return true;
  }
  if (payload.size() < 3) return true;
  // The wire numbers chest entries and bag slots from 1.
  const int from = payload[1] - 1;
  const int to = payload[2] - 1;
  auto validEntry = [](int entry) { return entry >= 0 && entry < kSlotsPerPage; };
  if (opcode == 164) {
    // Depot slot to an empty inventory slot.
    if (!validEntry(from) || !LocalPlayerKit::validSlot(to) || at(from).itemId == 0 || kit_.slot(to).itemId != 0) {
      return true;
    }
    kit_.setSlot(to, at(from), reply);
    at(from) = {};
    reply(mapgen::MessageBytes().u8(179).u8(from + 1));
    return true;
  }
  // Inventory slot to an empty depot slot.
  if (!LocalPlayerKit::validSlot(from) || !validEntry(to) || kit_.slot(from).itemId == 0 || at(to).itemId != 0) {
    return true;
  }
  at(to) = kit_.slot(from);
  kit_.setSlot(from, {}, reply);
  reply(mapgen::MessageBytes().u8(178).u8(to + 1).u16(at(to).itemId).u8(at(to).count));
  return true;
}

}  // namespace velmar::localworld
