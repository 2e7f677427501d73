/*
 * Checks that the pools hand out objects again after recycling instead of making new ones, and
 * that a reused tile state carries nothing over. The counts of objects made tell reuse from fresh
 * allocation.
 */
#include "world/CreaturePassPools.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

TEST(CreaturePassPoolsTest, SortEntriesAreReusedOnceRecycled) {
  CreaturePassPools pools;
  for (int frame = 0; frame < 10; ++frame) {
    auto& moving = pools.movingEntries();
    for (int i = 0; i < 40; ++i) moving.push_back(pools.obtainSortEntry());
    pools.recycleSortEntries(moving);
    // The entries now belong to the pool again; left in the list, they would be recycled a second
    // time in the next frame.
    moving.clear();
  }
  // Ten frames ask for 400 entries, yet the 40 made in the first frame serve them all.
  EXPECT_EQ(pools.sortEntriesMade(), 40u);
  CreatureSortEntry* a = pools.obtainSortEntry();
  CreatureSortEntry* b = pools.obtainSortEntry();
  EXPECT_NE(a, b);
}

TEST(CreaturePassPoolsTest, TileStatesAreResetPerTileAndReused) {
  CreaturePassPools pools;
  TileDrawState& first = pools.getTileDrawState(TilePosition(1, 2, 7));
  first.occupantCount = 3;
  first.firstArrival = 10;
  first.firstCreatureId = 4;
  // Within one pass a tile maps to one state, so what was written to it is still there at the next
  // request.
  EXPECT_EQ(&pools.getTileDrawState(TilePosition(1, 2, 7)), &first);
  EXPECT_EQ(pools.getTileDrawState(TilePosition(1, 2, 7)).occupantCount, 3);
  pools.recycleTileStates();
  EXPECT_TRUE(pools.tileStates().empty());
  TileDrawState& again = pools.getTileDrawState(TilePosition(5, 5, 7));
  EXPECT_EQ(&again, &first);  // the pooled one, reset
  EXPECT_EQ(again.occupantCount, 0);
  EXPECT_EQ(again.firstCreatureId, -1);
  EXPECT_EQ(again.firstArrival, std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(again.hasStanding);
  EXPECT_EQ(pools.tileStatesMade(), 1u);
}

}  // namespace
}  // namespace velmar
