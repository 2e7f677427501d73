#pragma once

#include <cstddef>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"

namespace velmar {

// A rectangle of decoded map tiles on one floor: a full view window, or the
// one-tile strip that entered the view after a step. Tiles are stored row
// by row; each keeps its view cell (column, row) as its x and y, while the
// tile's map position is the rectangle's origin plus its offset in it.
// Handed to listeners by move, so a window costs one allocation.
class MapWindow {
 public:
  MapWindow() = default;
  MapWindow(TilePosition origin, int width, int height);

  const TilePosition& origin() const { return origin_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int floor() const { return origin_.getFloor(); }

  size_t size() const { return tiles_.size(); }
  bool empty() const { return tiles_.empty(); }
  const std::vector<MapTile>& tiles() const { return tiles_; }

  // The map position of the tile at index i of tiles().
  TilePosition positionAt(size_t index) const;
  bool contains(const TilePosition& position) const;
  // The tile at a map position; null outside the window or before it is filled.
  const MapTile* find(const TilePosition& position) const;
  // Throws std::out_of_range where find gives null.
  const MapTile& at(const TilePosition& position) const;

  // Filling, row by row: the next tile of the rectangle.
  MapTile& append(int col, int row) { return tiles_.emplace_back(col, row, 0); }
  void dropLast() {
    if (!tiles_.empty()) tiles_.pop_back();
  }

 private:
  TilePosition origin_{0, 0, 0};
  int width_ = 0;
  int height_ = 0;
  std::vector<MapTile> tiles_;
};

}  // namespace velmar
