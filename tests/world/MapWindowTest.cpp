/*
 * Checks how map windows from the server side of the game reach the world's tile map. Windows are
 * offered to a slot, which merges those that arrive before a frame; the updater then takes the
 * merged result and applies it relative to the view. A window that covers over half the view
 * replaces the map, while a smaller strip is added to it. The fixture's view is 29 by 21 cells,
 * 609 in all, centred on (100, 100).
 */
#include <gtest/gtest.h>

#include "core/ViewWindow.h"
#include "world/MapWindowSlot.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"

namespace velmar {
namespace {

// The first count cells (row by row) of a rectangle centred on (cx, cy),
// each holding the ground id.
MapWindow rectangle(int cx, int cy, int floor, int width, int height, int ground, size_t count = SIZE_MAX) {
  // The origin is the centre less half the size, rounded down: 29 by 21 around (100, 100) starts
  // at (86, 90) and ends at (114, 110).
  MapWindow window(TilePosition(cx - width / 2, cy - height / 2, floor), width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width && window.size() < count; ++col) window.append(col, row).addTileId(ground);
  }
  return window;
}

MapWindow column(int x, int cy, int floor, int height, int ground) { return rectangle(x, cy, floor, 1, height, ground); }

// Gives -1 for a cell the map does not hold; the ground ids used here are positive, so the two
// cannot be confused.
int groundAt(const WorldState& world, int x, int y, int floor) {
  auto it = world.tileMap().find(TilePosition(x, y, floor));
  return it == world.tileMap().end() ? -1 : it->second.getFirstId();
}

class MapWindowTest : public ::testing::Test {
 protected:
  // Offers the windows in order to a slot of its own and takes the merged result, as one frame
  // would.
  PendingMapWindow pending(std::vector<MapWindow> windows) {
    MapWindowSlot slot;
    for (MapWindow& cells : windows) slot.offer(std::move(cells), view);
    return slot.take();
  }

  WorldState world;
  // The updater works on the world above it, which therefore has to be declared first.
  WorldMapUpdater updater{world};
  ViewWindow view{TilePosition(100, 100, 7), 29, 21};
};

TEST_F(MapWindowTest, BurstsCostOneTaskAndTheNewestFullWindowWins) {
  MapWindowSlot slot;
  // A true result asks the caller to queue a task. Later offers return false until the slot is
  // taken, because the task already queued will pick them up.
  EXPECT_TRUE(slot.offer(rectangle(100, 100, 7, 29, 21, 1), view));
  EXPECT_FALSE(slot.offer(rectangle(100, 100, 7, 29, 21, 2), view));
  EXPECT_FALSE(slot.offer(rectangle(100, 100, 7, 29, 21, 3), view));
  updater.apply(slot.take(), view);
  EXPECT_EQ(groundAt(world, 100, 100, 7), 3);
  EXPECT_EQ(world.tileMap().size(), 609u);
  EXPECT_EQ(world.tileMap().at(TilePosition(86, 90, 7)).getX(), 86);
  // Taken: the next window queues a task of its own.
  EXPECT_TRUE(slot.offer(column(115, 100, 7, 21, 4), view));
  EXPECT_FALSE(slot.offer({}, view));
}

TEST_F(MapWindowTest, StripsBeforeAFrameAreAllKept) {
  updater.apply(pending({rectangle(100, 100, 7, 29, 21, 1)}), view);
  // Two shifts right: the columns x = 115 and x = 116 enter.
  MapWindowSlot slot;
  // A column has 21 of the view's 609 cells, far below half, so both are kept and the cells
  // already in the map remain.
  EXPECT_TRUE(slot.offer(column(115, 100, 7, 21, 2), view));
  EXPECT_FALSE(slot.offer(column(116, 100, 7, 21, 3), view));
  updater.apply(slot.take(), view);
  EXPECT_EQ(groundAt(world, 115, 95, 7), 2);
  EXPECT_EQ(groundAt(world, 116, 95, 7), 3);
  EXPECT_EQ(groundAt(world, 100, 100, 7), 1);
}

TEST_F(MapWindowTest, AStripAfterAFullWindowIsAddedAndNewerCellsWin) {
  MapWindowSlot slot;
  slot.offer(column(115, 100, 7, 21, 2), view);                  // dropped by the full window after it
  slot.offer(rectangle(100, 100, 7, 29, 21, 1), view);
  slot.offer(column(114, 100, 7, 21, 5), view);                  // overwrites the full window's column
  slot.offer(column(114, 100, 7, 3, 6), view);                   // newer still, three cells
  // Column 115 lies just outside the full window, which ends at 114, so its absence shows that the
  // earlier strip was dropped. The last strip covers rows 99 to 101 only, which leaves 5 in row
  // 95.
  updater.apply(slot.take(), view);
  EXPECT_EQ(groundAt(world, 115, 100, 7), -1);
  EXPECT_EQ(groundAt(world, 114, 100, 7), 6);
  EXPECT_EQ(groundAt(world, 114, 95, 7), 5);
}

TEST_F(MapWindowTest, OnlyAWindowOverHalfTheViewIsFull) {
  struct Case {
    size_t cells;
    bool clears;
  } cases[] = {{300, false}, {304, false}, {305, true}};
  for (const Case& k : cases) {
    WorldState state;
    WorldMapUpdater up(state);
    state.tileMap().insert_or_assign(TilePosition(0, 0, 7), MapTile(0, 0, 7));
    state.groundItems()[TilePosition(101, 101, 7)] = 9;
    MapWindowSlot slot;
    slot.offer(rectangle(100, 100, 7, 29, 21, 1, k.cells), view);
    up.apply(slot.take(), view);
    EXPECT_EQ(state.tileMap().count(TilePosition(0, 0, 7)) == 0, k.clears) << k.cells;
    EXPECT_EQ(state.groundItems().empty(), k.clears) << k.cells;
  }
}

TEST_F(MapWindowTest, AFullWindowFarAwayOrOnAnotherFloorIsAJump) {
  struct Case {
    int cx, cy, floor;
    // The distance is the sum of both axes, and up to 4 is ordinary walking: (102, 102) is 2 + 2 =
    // 4, but (102, 103) is 5 and a jump. Another floor is a jump at any distance.
    bool jump;
  } cases[] = {{100, 100, 7, false}, {104, 100, 7, false}, {102, 102, 7, false}, {105, 100, 7, true},
               {102, 103, 7, true},  {100, 100, 6, true},  {96, 100, 7, false}};
  for (const Case& k : cases) {
    WorldState state;
    WorldMapUpdater up(state);
    MapWindowSlot slot;
    slot.offer(rectangle(k.cx, k.cy, k.floor, 29, 21, 1), view);
    EXPECT_EQ(up.apply(slot.take(), view).teleported, k.jump) << k.cx << "," << k.cy << "," << k.floor;
  }
  MapWindowSlot slot;
  slot.offer(column(140, 100, 7, 21, 1), view);
  EXPECT_FALSE(updater.apply(slot.take(), view).teleported);  // a strip never tests
}

TEST_F(MapWindowTest, PruningKeepsTheViewAndTwoCellsAround) {
  // 914 cells on the player's floor around the player, plus one elsewhere.
  for (int i = 0; i < 913; ++i) {
    int x = 60 + i % 80, y = 80 + i / 80;
    world.tileMap().insert_or_assign(TilePosition(x, y, 7), MapTile(x, y, 7));
  }
  world.groundItems()[TilePosition(83, 100, 7)] = 1;
  world.groundItems()[TilePosition(84, 100, 7)] = 1;
  world.groundItemTiers()[TilePosition(84, 88, 7)] = 2;
  const uint64_t revision = world.tileMapRevision();
  updater.pruneIfLarge(view);
  EXPECT_EQ(world.tileMapRevision(), revision) << "a map left as it is keeps its revision (no step grid rebuilt)";
  EXPECT_EQ(world.tileMap().size(), 913u);  // at the limit: untouched
  // This one cell takes the map past the limit and is itself removed, being on another floor.
  world.tileMap().insert_or_assign(TilePosition(100, 100, 6), MapTile(100, 100, 6));
  updater.pruneIfLarge(view);
  // The view spans 86 to 114 and 90 to 110; two more cells on each side give the bounds 84 to 116
  // and 88 to 112. Ground items and their tiers follow the same bounds, so the item at column 83
  // goes and the one at 84 stays.
  for (const auto& [position, tile] : world.tileMap()) {
    EXPECT_EQ(position.getFloor(), 7);
    EXPECT_GE(position.getX(), 84);
    EXPECT_LE(position.getX(), 116);
    EXPECT_GE(position.getY(), 88);
    EXPECT_LE(position.getY(), 112);
  }
  EXPECT_EQ(world.tileMap().count(TilePosition(84, 88, 7)), 1u);
  EXPECT_EQ(world.tileMap().count(TilePosition(116, 90, 7)), 1u);
  EXPECT_EQ(world.groundItems().count(TilePosition(83, 100, 7)), 0u);
  EXPECT_EQ(world.groundItems().count(TilePosition(84, 100, 7)), 1u);
  EXPECT_EQ(world.groundItemTiers().count(TilePosition(84, 88, 7)), 1u);
}

TEST_F(MapWindowTest, SingleCellsAndTheCacheFreePaths) {
  updater.storeCell(5, 6, 7, {11, 12, 13});
  ASSERT_EQ(world.tileMap().count(TilePosition(5, 6, 7)), 1u);
  EXPECT_EQ(world.tileMap().at(TilePosition(5, 6, 7)).getTileIds(), (std::vector<int32_t>{11, 12, 13}));
  // An empty list of ids removes the cell instead of storing an empty one.
  updater.storeCell(5, 6, 7, {});
  EXPECT_EQ(world.tileMap().count(TilePosition(5, 6, 7)), 0u);

  updater.storeCell(5, 6, 7, {1});
  // With an updater built from the world alone, filling adds no cells and reloading leaves the map
  // empty.
  updater.fillMissingAround(5, 6, 7, view);
  EXPECT_EQ(world.tileMap().size(), 1u);
  updater.reloadAround(5, 6, 7, view);
  EXPECT_TRUE(world.tileMap().empty());
}

TEST_F(MapWindowTest, AnEmptyWindowChangesNothing) {
  updater.apply(pending({rectangle(100, 100, 7, 29, 21, 1)}), view);
  EXPECT_FALSE(updater.apply(PendingMapWindow(), view).changed);
  EXPECT_EQ(world.tileMap().size(), 609u);
}

}  // namespace
}  // namespace velmar
