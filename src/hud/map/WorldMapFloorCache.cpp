/*
 * Copies one floor's entries out of the exploration map into parallel arrays, and skips the work
 * while both the floor and the map's generation match the last copy.
 */
#include "hud/map/WorldMapFloorCache.h"

namespace velmar {

WorldMapFloorCache::WorldMapFloorCache() {
  xs_.reserve(kInitialCapacity);
  ys_.reserve(kInitialCapacity);
  indexes_.reserve(kInitialCapacity);
}

bool WorldMapFloorCache::refresh(const ExplorationMap& map, int floor) {
  if (!isStale(map) && floor == floor_) return false;
  // Clearing keeps the vectors' capacity, so later rebuilds reuse it.
  xs_.clear();
  ys_.clear();
  indexes_.clear();
  for (const auto& [position, index] : map.entries()) {
    if (position.getFloor() != floor) continue;
    xs_.push_back(position.getX());
    ys_.push_back(position.getY());
    indexes_.push_back(index);
  }
  floor_ = floor;
  stale_ = false;
  generation_ = map.generation();
  return true;
}

}  // namespace velmar
