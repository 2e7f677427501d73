/*
 * Keeps map tiles in a wrapped array with an overflow table behind it. Positions a whole view
 * width or height apart share a cell, so a cell's tile counts only if the stored position matches
 * too. A new tile takes the cell and pushes the older one into the table, and lookups try the cell
 * first, then the table. used_ has to follow every cell filled or emptied, because size adds it to
 * the table's count.
 */
#include "net/map/ViewTileStore.h"

#include <utility>

#include "net/map/MapWindow.h"

namespace velmar {

namespace {

// The remainder in C++ takes the sign of value, so -1 with size 18 gives -1 and becomes 17. The
// size must be above 0.
size_t wrap(int value, int size) {
  int r = value % size;
  return static_cast<size_t>(r < 0 ? r + size : r);
}

}  // namespace

void ViewTileStore::reshape(int width, int height) {
  width = width > 0 ? width : 0;
  height = height > 0 ? height : 0;
  if (width == width_ && height == height_) return;
  // Copied out before the size changes, because a tile's cell depends on width and height. Each
  // tile is then put again and may land in the table.
  TileMap all = snapshot();
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Cell{});
  used_ = 0;
  displaced_.clear();
  for (const auto& [position, tile] : all) put(position, tile);
}

void ViewTileStore::clear() {
  if (used_ > 0) {
    for (Cell& cell : cells_) cell.tile.reset();
  }
  used_ = 0;
  displaced_.clear();
}

void ViewTileStore::replace(const MapWindow& window) {
  clear();
  const int w = window.width();
  // Only a window of the array's own size is sure to give each tile its own cell; others go
  // through put, which handles shared cells and an empty array.
  if (window.empty() || w != width_ || window.height() != height_) {
    for (size_t i = 0; i < window.size(); ++i) put(window.positionAt(i), window.tiles()[i]);
    return;
  }
  // A window of the array's size fills each cell once: rows and columns
  // wrap around without a division per tile.
  const TilePosition& origin = window.origin();
  const size_t firstCol = wrap(origin.getX(), w);
  // Index of the first cell in the wrapped row. In a 5 x 4 array an origin at (7, 6) starts at
  // column 2 with rowBase 10; columns go 2, 3, 4, 0, 1, and rowBase goes 10, 15, 0, 5.
  size_t rowBase = static_cast<size_t>(w) * wrap(origin.getY(), height_);
  const std::vector<MapTile>& tiles = window.tiles();
  size_t i = 0;
  for (int row = 0; row < window.height() && i < tiles.size(); ++row) {
    size_t col = firstCol;
    for (int c = 0; c < w && i < tiles.size(); ++c, ++i) {
      Cell& cell = cells_[rowBase + col];
      cell.position = TilePosition(origin.getX() + c, origin.getY() + row, origin.getFloor());
      cell.tile.emplace(tiles[i]);
      ++used_;
      if (++col == static_cast<size_t>(w)) col = 0;
    }
    rowBase += static_cast<size_t>(w);
    if (rowBase == cells_.size()) rowBase = 0;
  }
}

size_t ViewTileStore::cellIndex(const TilePosition& position) const {
  return wrap(position.getX(), width_) + static_cast<size_t>(width_) * wrap(position.getY(), height_);
}

void ViewTileStore::put(const TilePosition& position, const MapTile& tile) {
  // With a width or height of 0 there are no cells, and cellIndex would divide by zero, so the
  // table holds everything.
  if (cells_.empty()) {
    displaced_.insert_or_assign(position, tile);
    return;
  }
  // An older copy of this position in the table must go, or the tile would be held and counted
  // twice.
  if (!displaced_.empty()) displaced_.erase(position);
  Cell& cell = cells_[cellIndex(position)];
  if (cell.tile) {
    // The cell stays filled when its tile is swapped, so used_ is left alone here.
    if (!(cell.position == position)) displaced_.insert_or_assign(cell.position, std::move(*cell.tile));
  } else {
    ++used_;
  }
  cell.position = position;
  cell.tile = tile;
}

void ViewTileStore::erase(const TilePosition& position) {
  if (!cells_.empty()) {
    Cell& cell = cells_[cellIndex(position)];
    // The cell may belong to another position with the same remainders; that tile must stay, and
    // the one asked for can only be in the table.
    if (cell.tile && cell.position == position) {
      cell.tile.reset();
      --used_;
      return;
    }
  }
  if (!displaced_.empty()) displaced_.erase(position);
}

void ViewTileStore::keepOnly(int minX, int maxX, int minY, int maxY, int floor) {
  auto inside = [&](const TilePosition& p) {
    return p.getFloor() == floor && p.getX() >= minX && p.getX() <= maxX && p.getY() >= minY && p.getY() <= maxY;
  };
  for (Cell& cell : cells_) {
    if (cell.tile && !inside(cell.position)) {
      cell.tile.reset();
      --used_;
    }
  }
  for (auto it = displaced_.begin(); it != displaced_.end();) {
    // Erasing gives the next iterator, as the erased one may not be advanced.
    it = inside(it->first) ? std::next(it) : displaced_.erase(it);
  }
}

// The pointer leads into the store itself, so don't hold it across a call that changes the store.
const MapTile* ViewTileStore::find(const TilePosition& position) const {
  if (!cells_.empty()) {
    const Cell& cell = cells_[cellIndex(position)];
    if (cell.tile && cell.position == position) return &*cell.tile;
  }
  auto it = displaced_.find(position);
  return it == displaced_.end() ? nullptr : &it->second;
}

TileMap ViewTileStore::snapshot() const {
  TileMap all;
  for (const Cell& cell : cells_) {
    if (cell.tile) all.insert_or_assign(cell.position, *cell.tile);
  }
  for (const auto& [position, tile] : displaced_) all.insert_or_assign(position, tile);
  return all;
}

}  // namespace velmar
