/*
 * Joins numbered chunks into one block of bytes, in index order whatever order they arrive in. The
 * counters are kept in step with the slots, and the call that fills the last slot returns the
 * result and clears the state for the next map.
 */
#include "net/map/PositionMapAssembler.h"

#include <algorithm>
#include <utility>

namespace velmar {

void PositionMapAssembler::clear() {
  slots_.clear();
  count_ = 0;
  filled_ = 0;
  heldBytes_ = 0;
}

std::optional<std::vector<uint8_t>> PositionMapAssembler::receive(int index, int count, std::vector<uint8_t> bytes) {
  if (count <= 0 || index < 0 || index >= count) return std::nullopt;
  if (count_ != count || slots_.empty()) {
    clear();
    count_ = count;
    // Slots are made as chunks arrive; only a few are reserved up front.
    slots_.reserve(std::min(static_cast<size_t>(count), kReserveCap));
  }
  const size_t slot = static_cast<size_t>(index);
  if (slots_.size() <= slot) slots_.resize(slot + 1);
  size_t previous = slots_[slot] ? slots_[slot]->size() : 0;
  // The copy being replaced no longer counts: with 500 bytes held, 150 in place of 100 makes 550.
  size_t held = heldBytes_ - previous + bytes.size();
  if (held > kMaxHeldBytes) {
    clear();
    return std::nullopt;
  }
  if (!slots_[slot]) ++filled_;
  heldBytes_ = held;
  slots_[slot] = std::move(bytes);
  // Once the counts match, no slot is empty, so the join below may dereference every part.
  if (filled_ != count_) return std::nullopt;
  std::vector<uint8_t> joined;
  joined.reserve(heldBytes_);
  for (auto& part : slots_) joined.insert(joined.end(), part->begin(), part->end());
  clear();
  return joined;
}

}  // namespace velmar
