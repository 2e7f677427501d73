#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "core/ViewWindow.h"
#include "net/map/MapWindow.h"
#include "world/WorldMaps.h"

namespace velmar {

// The map windows handed over since the last apply: the newest full window
// (it replaces everything before it) and the cells of the strips after it,
// folded by map position so that a newer cell replaces an older one, as
// applying the strips in arrival order does. However many strips arrive,
// the fold stays within twice the area kept around the newest strip's view:
// once it outgrows that, the cells off that view's floor or beyond its
// margin are dropped. The apply would prune them anyway (a fold that large
// makes the tile map exceed its limit), and a cell that left the view only
// comes back into it with a newer strip.
class PendingMapWindow {
 public:
  // The apply keeps two cells around the view; two more cover the player
  // moving on before the apply reads the view.
  static constexpr int kKeepMargin = 4;

  void addFull(MapWindow window);
  // view: the view the strip entered, the newest one.
  void addPartial(const MapWindow& strip, const ViewWindow& view);
  bool empty() const { return !full_ && cells_.empty(); }

  const std::optional<MapWindow>& full() const { return full_; }
  // The strips' cells, each under and holding its map position.
  const WorldTileMap& cells() const { return cells_; }
  WorldTileMap releaseCells() { return std::move(cells_); }
  // Cells were dropped: the apply prunes, as the whole fold would have
  // made it do.
  bool trimmed() const { return trimmed_; }

  // The tile at index i of a window, at its map position.
  static MapTile placedTile(const MapWindow& window, size_t index);

 private:
  // The most strip cells the fold holds after a strip of this view.
  static size_t cellLimit(const ViewWindow& view);

  std::optional<MapWindow> full_;
  WorldTileMap cells_;
  bool trimmed_ = false;
};

}  // namespace velmar
