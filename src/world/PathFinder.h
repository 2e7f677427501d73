#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/TilePosition.h"
#include "world/GridSearch.h"
#include "world/PathQuery.h"
#include "world/ReachedTiles.h"

namespace velmar {

// A route: direction codes 100..103, first step first.
using Path = std::vector<int8_t>;

// Breadth-first route searches over what a PathQuery knows, trying the
// directions up, right, down, left: among equally short routes the one whose
// first differing step comes earlier in that order wins. Each search starts
// its bookkeeping afresh (in storage kept from search to search) and
// dequeues at most kExpansionLimit tiles, which keeps one search within a
// frame when the goal is unreachable. Render thread only.
class PathFinder {
 public:
  static constexpr int kExpansionLimit = 5000;
  // Penalty on the score of a tile with at most one open exit (a dead end).
  static constexpr int kDeadEndPenalty = 1000;

  explicit PathFinder(const PathQuery& query) : query_(query) {}

  // None for start == goal. When the goal itself cannot be reached, the
  // route ends on the reached tile beside it with the fewest steps (tried
  // below, left, above, right); an empty route when the start is that tile;
  // none when no tile beside it qualifies.
  std::optional<Path> searchPath(const TilePosition& start, const TilePosition& goal, bool avoidUsable,
                                 bool avoidMonsters, bool avoidFo) const;
  std::optional<Path> findPath(const TilePosition& start, const TilePosition& goal, bool avoidUsable) const {
    return searchPath(start, goal, avoidUsable, true, false);
  }
  std::optional<Path> findPath(const TilePosition& start, const TilePosition& goal, bool avoidUsable,
                               bool avoidMonsters) const {
    return searchPath(start, goal, avoidUsable, avoidMonsters, false);
  }
  // A route of at most maxDepth steps toward the goal: to the goal when
  // found, else to the explored tile with the best score (Manhattan distance
  // to the goal, dead ends penalised; ties to the deeper tile, then to the
  // one with more open exits). None when no tile beats the start.
  std::optional<Path> searchPathBounded(const std::optional<TilePosition>& start,
                                        const std::optional<TilePosition>& goal, int maxDepth, bool avoidUsable,
                                        bool avoidMonsters, bool avoidFo) const;
  // Neighbours that a route could continue to (0..4); the goal is exempt
  // from the usable and fo rules.
  int countOpenExits(const TilePosition& tile, bool avoidUsable, bool avoidMonsters, bool avoidFo,
                     const TilePosition& goal) const;
  // The tile from which the player can act on the target: the start itself
  // when beside it, else the reachable free neighbour with the shortest
  // route (tried above, right, below, left). None for another floor or when
  // no neighbour can be reached.
  std::optional<TilePosition> approachTile(const std::optional<TilePosition>& start,
                                           const std::optional<TilePosition>& target) const;

  // The tile the codes lead to from start.
  static TilePosition pathEnd(const TilePosition& start, const Path& path);

 private:
  // The step may be taken on a route to the goal; the goal is exempt from
  // the usable and fo rules.
  bool enters(const PathQuery::Step& step, const TilePosition& next, const TilePosition& goal, bool avoidUsable,
              bool avoidMonsters, bool avoidFo) const;
  // The route of a finished search to the goal, or to the reached tile
  // beside it with the fewest steps (tried below, left, above, right).
  template <typename Search>
  std::optional<Path> routeTo(const Search& search, const TilePosition& goal, bool avoidUsable, bool avoidMonsters,
                              bool avoidFo) const;

  const PathQuery& query_;
  // Scratch of the current search, reused so a warm search allocates
  // nothing but its route.
  mutable ReachedTiles reached_;
  mutable GridSearch gridSearch_;
};

}  // namespace velmar
