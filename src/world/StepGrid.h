#pragma once

#include <cstdint>
#include <vector>

#include "core/TilePosition.h"

namespace velmar {

// What a step into each known tile of one floor meets, as one byte per tile
// in a flat row-major window: the route searches read a neighbour with one
// array access instead of a map look-up and a pass over sprite flags. The
// window has a border of closed cells, so the four neighbours of any inner
// cell are cells of the window too.
class StepGrid {
 public:
  static constexpr uint8_t kOpen = 1;    // a step into the tile may start
  static constexpr uint8_t kUsable = 2;  // some sprite of the tile is usable
  static constexpr uint8_t kFo = 4;      // the step meets an fo sprite
  // Windows larger than this are not built (a map stretched over far
  // places); the searches then ask tile by tile.
  static constexpr int64_t kMaxCells = int64_t{1} << 20;

  // Empties the grid and sizes it for the tiles from (minX, minY) to (maxX,
  // maxY) of the floor, all closed. False, and nothing kept, when the
  // window would exceed kMaxCells.
  bool reset(int32_t floor, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  // Forgets every cell: nothing is covered until the next reset.
  void clear();
  // For a tile inside the window.
  void set(const TilePosition& tile, uint8_t bits) { cells_[static_cast<size_t>(indexOf(tile))] = bits; }

  int32_t floor() const { return floor_; }
  // The tile lies inside the window (not on its border).
  bool covers(const TilePosition& tile) const { return indexOf(tile) >= 0; }
  // The cell of a covered tile, or -1.
  int64_t indexOf(const TilePosition& tile) const {
    if (cells_.empty() || tile.getFloor() != floor_) return -1;
    int64_t x = int64_t{tile.getX()} - originX_;
    int64_t y = int64_t{tile.getY()} - originY_;
    if (x < 1 || y < 1 || x >= width_ - 1 || y >= height_ - 1) return -1;
    return y * width_ + x;
  }
  uint8_t at(int64_t index) const { return cells_[static_cast<size_t>(index)]; }
  // The tile of an inner cell.
  TilePosition positionAt(int64_t index) const {
    return TilePosition(static_cast<int32_t>(originX_ + index % width_), static_cast<int32_t>(originY_ + index / width_),
                        floor_);
  }
  // Index steps to the neighbour in each of up, right, down, left.
  int64_t rowStride() const { return width_; }
  size_t cellCount() const { return cells_.size(); }

 private:
  std::vector<uint8_t> cells_;
  // The map position of cell 0 (on the border).
  int64_t originX_ = 0;
  int64_t originY_ = 0;
  int64_t width_ = 0;
  int64_t height_ = 0;
  int32_t floor_ = 0;
};

}  // namespace velmar
