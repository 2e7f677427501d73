#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TilePosition.h"

namespace velmar {

// The bookkeeping of one breadth-first route search: for every reached tile
// the step that reached it and its depth, and the queue of reached tiles in
// order. The tiles live in a flat window of cells on the start's floor that
// grows to cover what a search reaches; a generation stamp marks the cells of
// the current search, so a new search neither clears nor allocates once the
// window and the queue have grown to the searches' size.
class ReachedTiles {
 public:
  struct Reached {
    int8_t direction;  // Directions::NONE for the start
    int32_t depth;
  };

  // Forgets the previous search and reaches the start at depth 0.
  void begin(const TilePosition& start);
  bool hasNext() const { return head_ < queue_.size(); }
  TilePosition next() { return queue_[head_++]; }
  // Null for a tile this search has not reached.
  const Reached* find(const TilePosition& tile) const;
  bool wasReached(const TilePosition& tile) const { return find(tile) != nullptr; }
  // Reaches `tile` by the step `direction` from an already reached tile.
  void reach(const TilePosition& tile, int8_t direction, int32_t depth);
  // The codes from the start to a reached tile, following the steps back.
  std::vector<int8_t> pathTo(const TilePosition& end) const;

  size_t windowCells() const { return cells_.size(); }

 private:
  struct Cell {
    uint32_t stamp = 0;
    Reached reached{0, 0};
  };

  // Index of the cell, or -1 outside the window or off the floor.
  int64_t indexOf(const TilePosition& tile) const;
  void growToCover(const TilePosition& tile);

  std::vector<Cell> cells_;
  int64_t minX_ = 0;
  int64_t minY_ = 0;
  int64_t width_ = 0;
  int64_t height_ = 0;
  int32_t floor_ = 0;
  uint32_t generation_ = 0;
  std::vector<TilePosition> queue_;
  size_t head_ = 0;
};

}  // namespace velmar
