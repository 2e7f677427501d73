#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "hud/map/ExplorationMap.h"

namespace velmar {

// The explored tiles of one floor in three flat arrays (x, y and palette
// index at the same position), so a world-map redraw scans one floor only.
// Copied again when the exploration map changed or another floor is asked.
class WorldMapFloorCache {
 public:
  static constexpr size_t kInitialCapacity = 4096;

  WorldMapFloorCache();

  // True when the arrays were rebuilt.
  bool refresh(const ExplorationMap& map, int floor);
  void markStale() { stale_ = true; }
  bool isStale(const ExplorationMap& map) const { return stale_ || generation_ != map.generation(); }

  int floor() const { return floor_; }
  size_t size() const { return xs_.size(); }
  const std::vector<int>& xs() const { return xs_; }
  const std::vector<int>& ys() const { return ys_; }
  const std::vector<int>& indexes() const { return indexes_; }

 private:
  std::vector<int> xs_;
  std::vector<int> ys_;
  std::vector<int> indexes_;
  int floor_ = INT_MIN;
  bool stale_ = true;
  uint64_t generation_ = 0;
};

}  // namespace velmar
