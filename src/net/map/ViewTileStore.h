#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"

namespace velmar {

class MapWindow;

using TileMap = std::map<TilePosition, MapTile>;

// The view tile map: tiles by map position. The cells of the view live in a
// flat width x height array indexed by position modulo the view size, so any
// view-sized rectangle fills it without collisions and a step of the view
// moves no tile. The few tiles that lose their cell to a newer one (after a
// jump or a floor change, until pruning) wait in a side table.
class ViewTileStore {
 public:
  // The array's size; a change moves every tile over.
  void reshape(int width, int height);
  void clear();
  // Clears and takes the window's tiles.
  void replace(const MapWindow& window);

  void put(const TilePosition& position, const MapTile& tile);
  void erase(const TilePosition& position);
  // Drops every tile outside the rectangle on that floor.
  void keepOnly(int minX, int maxX, int minY, int maxY, int floor);

  size_t size() const { return used_ + displaced_.size(); }
  bool empty() const { return size() == 0; }
  const MapTile* find(const TilePosition& position) const;
  // Every tile in position order (inspection and tests).
  TileMap snapshot() const;

 private:
  struct Cell {
    TilePosition position{0, 0, 0};
    std::optional<MapTile> tile;
  };

  size_t cellIndex(const TilePosition& position) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
  size_t used_ = 0;
  std::unordered_map<TilePosition, MapTile, TilePositionHash> displaced_;
};

}  // namespace velmar
