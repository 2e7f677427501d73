#include <gtest/gtest.h>

#include "core/Directions.h"
#include "world/ReachedTiles.h"

namespace velmar {
namespace {

constexpr int8_t U = Directions::UP, L = Directions::LEFT, R = Directions::RIGHT;

// Reaches a straight line of tiles from `from`, each one step further.
TilePosition reachLine(ReachedTiles& reached, TilePosition from, int8_t direction, int steps) {
  for (int i = 0; i < steps; ++i) {
    int32_t depth = reached.find(from)->depth;
    from = Directions::neighbourPosition(from, direction);
    reached.reach(from, direction, depth + 1);
  }
  return from;
}

// A route that leaves the first window to the left and then upwards keeps
// every step it took before the window grew.
TEST(ReachedTiles, GrowingTheWindowKeepsTheReachedTiles) {
  ReachedTiles reached;
  TilePosition start(1000, 1000, 7);
  reached.begin(start);
  TilePosition corner = reachLine(reached, start, L, 150);
  size_t firstGrowth = reached.windowCells();
  TilePosition end = reachLine(reached, corner, U, 150);
  EXPECT_GT(reached.windowCells(), firstGrowth);

  std::vector<int8_t> path = reached.pathTo(end);
  ASSERT_EQ(path.size(), 300u);
  EXPECT_EQ(path.front(), L);
  EXPECT_EQ(path[149], L);
  EXPECT_EQ(path[150], U);
  EXPECT_EQ(path.back(), U);
  EXPECT_EQ(reached.find(start)->depth, 0);
  EXPECT_EQ(reached.find(corner)->depth, 150);
  EXPECT_FALSE(reached.wasReached(TilePosition(1000, 999, 7)));
  EXPECT_FALSE(reached.wasReached(TilePosition(850, 850, 6))) << "another floor";
}

// A new search sees nothing of the last one, wherever it starts.
TEST(ReachedTiles, ANewSearchForgetsTheLastOne) {
  ReachedTiles reached;
  TilePosition first(0, 0, 7);
  reached.begin(first);
  TilePosition far = reachLine(reached, first, R, 40);
  size_t cells = reached.windowCells();

  struct Case {
    const char* what;
    TilePosition start;
  } cases[] = {
      {"inside the old window", TilePosition(5, 0, 7)},
      {"far outside it", TilePosition(-5000, 9000, 7)},
      {"on another floor", TilePosition(0, 0, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reached.begin(c.start);
    EXPECT_FALSE(reached.wasReached(far));
    EXPECT_FALSE(reached.wasReached(first));
    EXPECT_EQ(reached.find(c.start)->depth, 0);
    EXPECT_TRUE(reached.pathTo(c.start).empty());
    ASSERT_TRUE(reached.hasNext());
    EXPECT_EQ(reached.next(), c.start);
    EXPECT_FALSE(reached.hasNext());
  }
  EXPECT_EQ(reached.windowCells(), cells) << "the window is reused, not regrown";
}

}  // namespace
}  // namespace velmar
