#pragma once

#include <optional>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"
#include "world/WorldMaps.h"

namespace velmar {

struct MapCell {
  TilePosition position;
  MapTile tile;
};
using MapCells = std::vector<MapCell>;

// The map windows handed over since the last apply, merged: the newest full
// window (it replaces everything before it) and the strips that came after
// it, a newer cell winning over an older one of the same position. A strip
// carries only the cells that enter the view, so none may be dropped.
class PendingMapWindow {
 public:
  void addFull(MapCells cells);
  void addPartial(MapCells cells);
  bool empty() const { return !full_ && partial_.empty(); }

  const std::optional<MapCells>& full() const { return full_; }
  const WorldTileMap& partial() const { return partial_; }

 private:
  std::optional<MapCells> full_;
  WorldTileMap partial_;
};

}  // namespace velmar
