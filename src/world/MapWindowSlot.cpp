/*
 * Folds offered windows into one pending value under a mutex; only the first offer kept since the
 * last take asks for a task.
 */
#include "world/MapWindowSlot.h"

#include <algorithm>
#include <cstddef>

namespace velmar {

bool MapWindowSlot::offer(MapWindow window, const ViewWindow& view) {
  if (window.empty()) return false;
  const size_t viewCells =
      static_cast<size_t>(std::max(1, view.width())) * static_cast<size_t>(std::max(1, view.height()));
  // Of 100 view cells, 51 make a full window, 50 a partial one.
  const bool full = window.size() > viewCells / 2;
  std::lock_guard<std::mutex> lock(mutex_);
  if (full) {
    pending_.addFull(std::move(window));
  } else {
    pending_.addPartial(window, view);
  }
  if (applyPosted_) return false;
  applyPosted_ = true;
  return true;
}

PendingMapWindow MapWindowSlot::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  PendingMapWindow taken = std::move(pending_);
  pending_ = PendingMapWindow();
  // Cleared under the same lock as the hand-over, so no window is left without a task.
  applyPosted_ = false;
  return taken;
}

}  // namespace velmar
