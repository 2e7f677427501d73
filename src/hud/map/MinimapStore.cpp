#include "hud/map/MinimapStore.h"

#include "framework/core/Clock.h"

namespace velmar {

MinimapFile::LoadResult MinimapStore::load(ExplorationMap& map) {
  const MinimapFile::LoadResult result = file_.load(map);
  // A few new tiles must not replace a whole stored exploration.
  if (result == MinimapFile::LoadResult::ReadFailed) savingDisabled_ = true;
  return result;
}

bool MinimapStore::saveIfDue(const ExplorationMap& map) {
  if (!dirty_) return false;
  if (lastSaveNanos_ && fw::Time::nanoTime() - *lastSaveNanos_ < kSaveSpacingNanos) return false;
  return write(map);
}

bool MinimapStore::saveNow(const ExplorationMap& map) {
  if (!dirty_) return false;
  return write(map);
}

bool MinimapStore::write(const ExplorationMap& map) {
  if (savingDisabled_ || !file_.hasName()) return false;
  // Stamped on every attempt: a failing disk is retried every 4 s, not every redraw.
  lastSaveNanos_ = fw::Time::nanoTime();
  if (!file_.write(map)) return false;
  dirty_ = false;
  return true;
}

}  // namespace velmar
