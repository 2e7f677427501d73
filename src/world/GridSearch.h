#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/TilePosition.h"
#include "world/PathQuery.h"
#include "world/ReachedTiles.h"
#include "world/StepGrid.h"

namespace velmar {

// The breadth-first route search over a step grid: each neighbour is one
// read of the grid and one of the search's own cells, laid out like the
// grid. Same order, same entry rules and the same dequeue bound as the
// search that asks step by step. Its cells and queue are kept from search
// to search: a cell holds the search's generation and the step that
// reached it in one word, so the current search's cells need no clearing
// and a neighbour costs one small read. Render thread only.
class GridSearch {
 public:
  using Reached = ReachedTiles::Reached;

  // Searches from start, which the grid covers, until the goal is dequeued,
  // the queue runs dry or `limit` tiles were dequeued. Monsters come from
  // the query: listed once when it can, else asked tile by tile.
  void run(const StepGrid& grid, const PathQuery& query, const TilePosition& start, const TilePosition& goal,
           bool avoidUsable, bool avoidMonsters, bool avoidFo, int limit);
  // None for a tile the last search has not reached; the depth is counted
  // back along the steps.
  std::optional<Reached> find(const TilePosition& tile) const;
  bool wasReached(const TilePosition& tile) const;
  // The codes from the start to a reached tile, following the steps back.
  std::vector<int8_t> pathTo(const TilePosition& end) const;

 private:
  // A cell: generation << 3 | (index of the step in up, right, down, left),
  // kStartStep for the start, kMonster for a tile a monster keeps closed.
  static constexpr uint32_t kStartStep = 4;
  static constexpr uint32_t kMonster = 5;
  static constexpr uint32_t kStepBits = 3;
  static constexpr uint32_t kMaxGeneration = UINT32_MAX >> kStepBits;

  bool reached(int64_t index) const {
    return (cells_[static_cast<size_t>(index)] >> kStepBits) == generation_ && stepAt(index) != kMonster;
  }
  uint32_t stepAt(int64_t index) const { return cells_[static_cast<size_t>(index)] & ((1u << kStepBits) - 1); }
  // The cell the step into `index` came from.
  int64_t backFrom(int64_t index) const;

  const StepGrid* grid_ = nullptr;
  std::vector<uint32_t> cells_;
  uint32_t generation_ = 0;
  std::vector<int32_t> queue_;  // cell indices
  std::vector<TilePosition> monsters_;
  // pathTo's codes, last step first.
  mutable std::vector<int8_t> backwards_;
};

}  // namespace velmar
