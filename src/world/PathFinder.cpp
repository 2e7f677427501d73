#include "world/PathFinder.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "core/Directions.h"

namespace velmar {

namespace {

// One reached tile: where it was reached from, by which step, how deep.
struct Reached {
  TilePosition predecessor;
  int8_t direction;  // Directions::NONE for the start
  int32_t depth;
};

using ReachedMap = std::unordered_map<TilePosition, Reached, TilePositionHash>;

// The breadth-first bookkeeping of one call: the reached tiles (also the
// visited set) and the queue, as a vector read from a moving head.
class Search {
 public:
  explicit Search(const TilePosition& start) {
    reached_.reserve(1024);
    queue_.reserve(1024);
    reached_.emplace(start, Reached{start, Directions::NONE, 0});
    queue_.push_back(start);
  }

  bool hasNext() const { return head_ < queue_.size(); }
  TilePosition next() { return queue_[head_++]; }
  bool wasReached(const TilePosition& tile) const { return reached_.count(tile) != 0; }
  const Reached* find(const TilePosition& tile) const {
    auto it = reached_.find(tile);
    return it == reached_.end() ? nullptr : &it->second;
  }
  int32_t depthOf(const TilePosition& tile) const { return reached_.at(tile).depth; }
  void reach(const TilePosition& tile, const TilePosition& from, int8_t direction) {
    reached_.emplace(tile, Reached{from, direction, depthOf(from) + 1});
    queue_.push_back(tile);
  }

  // The codes from the start to the end, following the predecessors back.
  Path pathTo(const TilePosition& end) const {
    Path path;
    const Reached* node = find(end);
    path.resize(static_cast<size_t>(node->depth));
    for (size_t i = path.size(); i > 0; --i) {
      path[i - 1] = node->direction;
      node = find(node->predecessor);
    }
    return path;
  }

 private:
  ReachedMap reached_;
  std::vector<TilePosition> queue_;
  size_t head_ = 0;
};

}  // namespace

bool PathFinder::allows(const TilePosition& from, int direction, const TilePosition& next, const TilePosition& goal,
                        bool avoidUsable, bool avoidMonsters, bool avoidFo) const {
  bool isGoal = next == goal;
  if (avoidUsable && !isGoal && query_.isUsable(next)) return false;
  if (avoidMonsters && query_.isMonsterOn(next)) return false;
  if (avoidFo && !isGoal && query_.hasFoAhead(from, direction)) return false;
  return true;
}

std::optional<Path> PathFinder::searchPath(const TilePosition& start, const TilePosition& goal, bool avoidUsable,
                                           bool avoidMonsters, bool avoidFo) const {
  if (start == goal) return std::nullopt;
  Search search(start);
  int counter = 0;
  while (search.hasNext()) {
    if (++counter > kExpansionLimit) break;
    TilePosition here = search.next();
    if (here == goal) break;
    for (int8_t direction : Directions::DIRECTIONS) {
      TilePosition next = Directions::neighbourPosition(here, direction);
      // Visited first: canStep of a tile already entered is known to hold.
      if (search.wasReached(next) || !query_.hasTile(next) || !query_.canStep(here, direction)) continue;
      if (!allows(here, direction, next, goal, avoidUsable, avoidMonsters, avoidFo)) continue;
      search.reach(next, here, direction);
    }
  }
  if (search.wasReached(goal)) return search.pathTo(goal);

  // The goal itself was not reached: end beside it, on the reached tile
  // below, left of, above or right of it with the fewest steps.
  std::optional<TilePosition> end;
  int32_t endDepth = 0;
  for (int8_t direction : Directions::DIRECTIONS) {
    TilePosition side = Directions::neighbourPosition(goal, Directions::oppositeDirection(direction));
    const Reached* reached = search.find(side);
    if (!reached) continue;
    if (avoidUsable && query_.isUsable(side)) continue;
    if (avoidMonsters && query_.isMonsterOn(side)) continue;
    if (avoidFo && query_.hasFoAhead(side, direction)) continue;
    if (!end || reached->depth < endDepth) {
      end = side;
      endDepth = reached->depth;
    }
  }
  if (!end) return std::nullopt;
  return search.pathTo(*end);
}

int PathFinder::countOpenExits(const TilePosition& tile, bool avoidUsable, bool avoidMonsters, bool avoidFo,
                               const TilePosition& goal) const {
  int open = 0;
  for (int8_t direction : Directions::DIRECTIONS) {
    TilePosition next = Directions::neighbourPosition(tile, direction);
    if (!query_.hasTile(next) || !query_.canStep(tile, direction)) continue;
    if (allows(tile, direction, next, goal, avoidUsable, avoidMonsters, avoidFo)) ++open;
  }
  return open;
}

std::optional<Path> PathFinder::searchPathBounded(const std::optional<TilePosition>& start,
                                                  const std::optional<TilePosition>& goal, int maxDepth,
                                                  bool avoidUsable, bool avoidMonsters, bool avoidFo) const {
  if (!start || !goal || *start == *goal) return std::nullopt;
  // 64 bits: the distance saturates at the largest 32-bit value and the
  // penalty comes on top.
  auto scoreOf = [&](const TilePosition& tile, int exits) {
    int64_t score = Directions::manhattanDistance(tile, *goal);
    if (exits <= 1 && tile != *goal) score += kDeadEndPenalty;
    return score;
  };

  Search search(*start);
  TilePosition best = *start;
  int bestExits = countOpenExits(*start, avoidUsable, avoidMonsters, avoidFo, *goal);
  int64_t bestScore = scoreOf(*start, bestExits);
  int32_t bestDepth = 0;

  int counter = 0;
  while (search.hasNext()) {
    if (++counter > kExpansionLimit) break;
    TilePosition here = search.next();
    if (here == *goal) {
      best = here;
      break;
    }
    int32_t depth = search.depthOf(here);
    if (depth >= maxDepth) continue;
    for (int8_t direction : Directions::DIRECTIONS) {
      TilePosition next = Directions::neighbourPosition(here, direction);
      if (search.wasReached(next) || !query_.hasTile(next) || !query_.canStep(here, direction)) continue;
      if (!allows(here, direction, next, *goal, avoidUsable, avoidMonsters, avoidFo)) continue;
      search.reach(next, here, direction);
      int exits = countOpenExits(next, avoidUsable, avoidMonsters, avoidFo, *goal);
      int64_t score = scoreOf(next, exits);
      int32_t nextDepth = depth + 1;
      bool better = score < bestScore ||
                    (score == bestScore && (nextDepth > bestDepth || (nextDepth == bestDepth && exits > bestExits)));
      if (better) {
        best = next;
        bestScore = score;
        bestDepth = nextDepth;
        bestExits = exits;
      }
    }
  }
  if (best == *start) return std::nullopt;
  return search.pathTo(best);
}

std::optional<TilePosition> PathFinder::approachTile(const std::optional<TilePosition>& start,
                                                     const std::optional<TilePosition>& target) const {
  if (!start || !target || start->getFloor() != target->getFloor()) return std::nullopt;
  if (Directions::isAdjacent(*start, *target)) return start;

  std::optional<TilePosition> kept;
  size_t keptLength = 0;
  for (int8_t direction : Directions::DIRECTIONS) {
    TilePosition side = Directions::neighbourPosition(*target, direction);
    if (!query_.hasTile(side) || query_.isUsable(side)) continue;
    if (side == *start) return start;
    std::optional<Path> path = findPath(*start, side, true, true);
    if (!path || pathEnd(*start, *path) != side) continue;
    if (path->empty()) return side;
    if (!kept || path->size() < keptLength) {
      kept = side;
      keptLength = path->size();
    }
  }
  if (kept) return kept;

  if (*start == *target) {
    for (int8_t direction : Directions::DIRECTIONS) {
      TilePosition side = Directions::neighbourPosition(*target, direction);
      if (!query_.hasTile(side) || query_.isUsable(side)) continue;
      if (findPath(*start, side, true, true)) return side;
    }
  }
  return std::nullopt;
}

TilePosition PathFinder::pathEnd(const TilePosition& start, const Path& path) {
  TilePosition at = start;
  for (int8_t code : path) at = Directions::neighbourPosition(at, code);
  return at;
}

}  // namespace velmar
