#include "world/MapWindowSlot.h"

namespace velmar {

bool MapWindowSlot::offer(MapWindow window, size_t fullThreshold) {
  if (window.empty()) return false;
  bool full = window.size() > fullThreshold;
  std::lock_guard<std::mutex> lock(mutex_);
  if (full) {
    pending_.addFull(std::move(window));
  } else {
    pending_.addPartial(std::move(window));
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
