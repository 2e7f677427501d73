#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "alloc/AllocationCounter.h"
#include "world/PathFinder.h"
#include "world/WalkabilityPathQuery.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace velmar {
namespace {

// Once a finder has searched, its next searches allocate their route and
// nothing else: not for the reached tiles, not for the queue.
TEST(PathSearchAllocation, WarmSearchesAllocateOnlyTheRoute) {
  test::AsciiWorld world = test::AsciiMapBuilder(test::AsciiMapBuilder::serpentine(120, 40)).origin(0, 0, 7).build();
  test::MonsterTiles none;
  WalkabilityChecker walkability(world.tiles, world.flags);
  WalkabilityPathQuery query(walkability, none);
  PathFinder finder(query);
  TilePosition start(1, 1, 7);
  TilePosition far(60, 21, 7);
  TilePosition walled(60, 39, 7);  // in the outer wall: searched to the bound
  ASSERT_TRUE(finder.searchPath(start, far, true, true, true));
  ASSERT_FALSE(finder.searchPath(start, walled, true, true, true));
  // The same map in a world state: searched over its step grid, with a
  // monster listed, once the grid is built.
  WorldState state;
  world.fill(state);
  test::MonsterTiles sheep;
  sheep.add(TilePosition(30, 35, 7));  // in a corridor beyond the far goal
  WalkabilityChecker gridWalkability(std::as_const(state), world.flags);
  WalkabilityPathQuery gridQuery(gridWalkability, sheep);
  PathFinder gridFinder(gridQuery);
  ASSERT_TRUE(gridFinder.searchPath(start, far, true, true, true));
  ASSERT_FALSE(gridFinder.searchPath(start, walled, true, true, true));

  struct Case {
    const char* what;
    std::function<bool()> search;
    int64_t allocations;
  } cases[] = {
      {"a long route", [&] { return finder.searchPath(start, far, true, true, true).has_value(); }, 1},
      {"an unreachable goal", [&] { return finder.searchPath(start, walled, true, true, true).has_value(); }, 0},
      {"a bounded search",
       [&] { return finder.searchPathBounded(start, far, 10, true, true, true).has_value(); }, 1},
      {"from elsewhere in the window",
       [&] { return finder.searchPath(TilePosition(100, 11, 7), far, true, true, true).has_value(); }, 1},
      {"a long route over the step grid",
       [&] { return gridFinder.searchPath(start, far, true, true, true).has_value(); }, 1},
      {"an unreachable goal over the step grid",
       [&] { return gridFinder.searchPath(start, walled, true, true, true).has_value(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::AllocationCounter counter;
    bool found = c.search();
    EXPECT_EQ(counter.count(), c.allocations);
    EXPECT_EQ(found, c.allocations == 1);
  }
}

}  // namespace
}  // namespace velmar
