#pragma once

#include <vector>

#include "world/PendingMapWindow.h"

namespace velmar {

class ViewWindow;
class WorldState;

// Keeps the world state's tile map in step with the streamed map: applies
// the merged map windows (a full one replaces the map and may reveal a
// teleport), prunes the cell maps to the area around the player, and
// stores or reloads single cells through the local map cache when the
// catalogue holds one. Render thread only.
class WorldMapUpdater {
 public:
  // The view plus this margin survives pruning.
  static constexpr int kPruneMargin = 2;
  // A full window centred farther than this from the player is a jump.
  static constexpr int kTeleportDistance = 4;

  struct Applied {
    bool changed = false;
    bool teleported = false;
  };

  explicit WorldMapUpdater(WorldState& world) : world_(world) {}

  // The full window first (clearing the cell maps, then the teleport test
  // on it alone), then the strips' cells after it, then one prune (a
  // trimmed fold always prunes: the whole fold would have been too large).
  Applied apply(PendingMapWindow window, const ViewWindow& view);
  // Cuts the three cell maps back to the view plus the margin, on the
  // player's floor, once the tile map holds more than 1.5 views.
  void pruneIfLarge(const ViewWindow& view);
  // Puts (or, for no ids, removes) one cell; the cache keeps it as well.
  void storeCell(int x, int y, int floor, const std::vector<int>& ids);
  // Empties the tile map and refills it from the cache around the cell.
  void reloadAround(int x, int y, int floor, const ViewWindow& view);
  // Loads the cells around the cell that the tile map lacks from the cache.
  void fillMissingAround(int x, int y, int floor, const ViewWindow& view);

 private:
  // The cut of pruneIfLarge, whatever the size.
  void prune(const ViewWindow& view);
  bool isJump(const MapWindow& window, const ViewWindow& view) const;
  void put(const MapWindow& window);
  void loadCellFromCache(int x, int y, int floor);

  WorldState& world_;
};

}  // namespace velmar
