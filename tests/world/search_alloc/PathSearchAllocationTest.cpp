#include <gtest/gtest.h>

#include <functional>

#include "alloc/AllocationCounter.h"
#include "world/PathFinder.h"
#include "world/WalkabilityPathQuery.h"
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
