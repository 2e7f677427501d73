#include "world/GridSearch.h"

#include <algorithm>

#include "core/Directions.h"

namespace velmar {

void GridSearch::run(const StepGrid& grid, const PathQuery& query, const TilePosition& start,
                     const TilePosition& goal, bool avoidUsable, bool avoidMonsters, bool avoidFo, int limit) {
  grid_ = &grid;
  if (cells_.size() < grid.cellCount()) cells_.resize(grid.cellCount(), 0);
  if (++generation_ > kMaxGeneration) {
    // The stamp wrapped: old stamps could pass for the new generation.
    std::fill(cells_.begin(), cells_.end(), 0);
    generation_ = 1;
  }
  // Locals, so the cell writes cannot be taken to change them.
  const uint32_t generation = generation_;
  const uint32_t stamp = generation << kStepBits;
  const int64_t goalIndex = grid.indexOf(goal);
  const uint8_t avoided = static_cast<uint8_t>((avoidUsable ? StepGrid::kUsable : 0) | (avoidFo ? StepGrid::kFo : 0));
  const int64_t stride = grid.rowStride();
  // Up, right, down, left: the order of Directions::DIRECTIONS.
  const int64_t offsets[4] = {-stride, 1, stride, -1};

  // Listed monsters close their cells before the search (the start stays
  // open whoever stands there); only unlisted ones are asked per tile.
  bool askMonsters = false;
  if (avoidMonsters) {
    monsters_.clear();
    askMonsters = !query.listMonsterTiles(monsters_);
    for (const TilePosition& monster : monsters_) {
      const int64_t index = grid.indexOf(monster);
      if (index >= 0) cells_[static_cast<size_t>(index)] = stamp | kMonster;
    }
  }
  const int64_t startIndex = grid.indexOf(start);
  cells_[static_cast<size_t>(startIndex)] = stamp | kStartStep;
  queue_.clear();
  queue_.push_back(static_cast<int32_t>(startIndex));

  size_t head = 0;
  int counter = 0;
  while (head < queue_.size()) {
    if (++counter > limit) break;
    const int64_t here = queue_[head++];
    if (here == goalIndex) break;
    for (uint32_t d = 0; d < 4; ++d) {
      // Inner cells only are ever queued, so every neighbour is a cell.
      const int64_t next = here + offsets[d];
      uint32_t& cell = cells_[static_cast<size_t>(next)];
      if ((cell >> kStepBits) == generation) continue;
      const uint8_t bits = grid.at(next);
      if (!(bits & StepGrid::kOpen)) continue;
      // The goal is exempt from the usable and fo rules.
      if ((bits & avoided) && next != goalIndex) continue;
      if (askMonsters && query.isMonsterOn(grid.positionAt(next))) continue;
      cell = stamp | d;
      queue_.push_back(static_cast<int32_t>(next));
    }
  }
}

int64_t GridSearch::backFrom(int64_t index) const {
  const int64_t stride = grid_->rowStride();
  switch (stepAt(index)) {
    case 0: return index + stride;  // reached going up
    case 1: return index - 1;
    case 2: return index - stride;
    default: return index + 1;
  }
}

std::optional<GridSearch::Reached> GridSearch::find(const TilePosition& tile) const {
  if (!grid_) return std::nullopt;
  const int64_t index = grid_->indexOf(tile);
  if (index < 0 || !reached(index)) return std::nullopt;
  // The depth is the number of steps back to the start.
  int32_t depth = 0;
  for (int64_t at = index; stepAt(at) != kStartStep; at = backFrom(at)) ++depth;
  const uint32_t step = stepAt(index);
  return Reached{step == kStartStep ? Directions::NONE : Directions::DIRECTIONS[step], depth};
}

bool GridSearch::wasReached(const TilePosition& tile) const {
  if (!grid_) return false;
  const int64_t index = grid_->indexOf(tile);
  return index >= 0 && reached(index);
}

std::vector<int8_t> GridSearch::pathTo(const TilePosition& end) const {
  backwards_.clear();
  for (int64_t at = grid_->indexOf(end); stepAt(at) != kStartStep; at = backFrom(at)) {
    backwards_.push_back(Directions::DIRECTIONS[stepAt(at)]);
  }
  return std::vector<int8_t>(backwards_.rbegin(), backwards_.rend());
}

}  // namespace velmar
