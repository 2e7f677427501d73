/*
 * Runs breadth-first searches over tiles, asking the PathQuery whether a step may be taken and
 * leaving the bookkeeping to a search object. searchPath picks the grid or the step-by-step search
 * and hands either result to routeTo, which falls back to a tile beside the goal;
 * searchPathBounded scores tiles as it reaches them and keeps the best. approachTile runs one
 * search per candidate side of its target. The searches share mutable scratch members, so one must
 * have built its route before the next begins.
 */
#include "world/PathFinder.h"

#include <algorithm>
#include <limits>

#include "core/Directions.h"

namespace velmar {


bool PathFinder::enters(const PathQuery::Step& step, const TilePosition& next, const TilePosition& goal,
                        bool avoidUsable, bool avoidMonsters, bool avoidFo) const {
  if (!step.open) return false;
  bool isGoal = next == goal;
  if (avoidUsable && !isGoal && step.usable) return false;
  // Monsters close the goal too, unlike usable and fo tiles: a route to a monster's own tile then
  // ends beside it.
  if (avoidMonsters && query_.isMonsterOn(next)) return false;
  if (avoidFo && !isGoal && step.fo) return false;
  return true;
}

std::optional<Path> PathFinder::searchPath(const TilePosition& start, const TilePosition& goal, bool avoidUsable,
                                           bool avoidMonsters, bool avoidFo) const {
  if (start == goal) return std::nullopt;
  // Where the query keeps the steps as a grid, each neighbour is an array
  // read; otherwise the world is asked step by step.
  const StepGrid* grid = query_.stepGrid(start.getFloor());
  // A start outside the grid's window, or on its closed border, has no cell there, so the world is
  // asked instead.
  if (grid && grid->covers(start)) {
    gridSearch_.run(*grid, query_, start, goal, avoidUsable, avoidMonsters, avoidFo, kExpansionLimit);
    return routeTo(gridSearch_, goal, avoidUsable, avoidMonsters, avoidFo);
  }
  ReachedTiles& search = reached_;
  search.begin(start);
  int counter = 0;
  while (search.hasNext()) {
    // Running out of budget is not a failure: routeTo works from the tiles reached so far, and a
    // goal still waiting in the queue gets its route.
    if (++counter > kExpansionLimit) break;
    TilePosition here = search.next();
    if (here == goal) break;
    // Copied out because reach may grow the window and replace the cells, which would leave a kept
    // pointer dangling.
    int32_t hereDepth = search.find(here)->depth;
    for (int8_t direction : Directions::DIRECTIONS) {
      TilePosition next = Directions::neighbourPosition(here, direction);
      // Visited first, from the search's own cells; then one question to the
      // world about the step.
      if (search.wasReached(next)) continue;
      if (!enters(query_.step(here, direction), next, goal, avoidUsable, avoidMonsters, avoidFo)) continue;
      search.reach(next, direction, hereDepth + 1);
    }
  }
  return routeTo(search, goal, avoidUsable, avoidMonsters, avoidFo);
}

template <typename Search>
std::optional<Path> PathFinder::routeTo(const Search& search, const TilePosition& goal, bool avoidUsable,
                                        bool avoidMonsters, bool avoidFo) const {
  if (search.wasReached(goal)) return search.pathTo(goal);

  // The goal itself was not reached: end beside it, on the reached tile
  // below, left of, above or right of it with the fewest steps.
  std::optional<TilePosition> end;
  int32_t endDepth = 0;
  for (int8_t direction : Directions::DIRECTIONS) {
    // Stepping back from the goal gives the tile from which `direction` leads into it: for up, the
    // tile below. So hasFoAhead(side, direction) asks about the last step into the goal.
    TilePosition side = Directions::neighbourPosition(goal, Directions::oppositeDirection(direction));
    auto reached = search.find(side);
    if (!reached) continue;
    if (avoidUsable && query_.isUsable(side)) continue;
    if (avoidMonsters && query_.isMonsterOn(side)) continue;
    if (avoidFo && query_.hasFoAhead(side, direction)) continue;
    // Strictly fewer, so on equal depths the side tried first stays.
    if (!end || reached->depth < endDepth) {
      end = side;
      endDepth = reached->depth;
    }
  }
  if (!end) return std::nullopt;
  return search.pathTo(*end);
}

// The way back counts as an exit when that step is open: a corridor tile then has two, its closed
// end one, which scoreOf takes for a dead end.
int PathFinder::countOpenExits(const TilePosition& tile, bool avoidUsable, bool avoidMonsters, bool avoidFo,
                               const TilePosition& goal) const {
  int open = 0;
  for (int8_t direction : Directions::DIRECTIONS) {
    TilePosition next = Directions::neighbourPosition(tile, direction);
    if (enters(query_.step(tile, direction), next, goal, avoidUsable, avoidMonsters, avoidFo)) ++open;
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
    // A tile at distance 3 with one exit scores 1003 and loses to a tile at distance 40 with two
    // exits, which scores 40.
    if (exits <= 1 && tile != *goal) score += kDeadEndPenalty;
    return score;
  };

  ReachedTiles& search = reached_;
  search.begin(*start);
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
    int32_t depth = search.find(here)->depth;
    // Tiles at maxDepth are not expanded, but they were scored when reached and can still be the
    // best. With maxDepth 0 not even the start is expanded, and the result is none.
    if (depth >= maxDepth) continue;
    for (int8_t direction : Directions::DIRECTIONS) {
      TilePosition next = Directions::neighbourPosition(here, direction);
      if (search.wasReached(next)) continue;
      if (!enters(query_.step(here, direction), next, *goal, avoidUsable, avoidMonsters, avoidFo)) continue;
      search.reach(next, direction, depth + 1);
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
    // findPath may settle for a tile next to this side, for instance when a monster stands on the
    // side itself; such a route does not lead here and is dropped.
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
