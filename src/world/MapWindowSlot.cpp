#include "world/MapWindowSlot.h"

namespace velmar {

bool MapWindowSlot::offer(MapCells cells, size_t fullThreshold) {
  if (cells.empty()) return false;
  bool full = cells.size() > fullThreshold;
  std::lock_guard<std::mutex> lock(mutex_);
  if (full) {
    pending_.addFull(std::move(cells));
  } else {
    pending_.addPartial(std::move(cells));
  }
  if (applyPosted_) return false;
  applyPosted_ = true;
  return true;
}

PendingMapWindow MapWindowSlot::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  PendingMapWindow taken = std::move(pending_);
  pending_ = PendingMapWindow();
  applyPosted_ = false;
  return taken;
}

}  // namespace velmar
