/*
 * Checks how map messages reach the world's tile map: whole windows, strips, single cells and the
 * server's minimap tiles. onMapReplaced() queues a task, the map changes when a frame runs it, and
 * windows that wait together share that task. The recording HUD shows the side effects; its lines
 * are cleared where earlier calls would blur the result.
 */
#include "GameScreenTestSupport.h"
#include "framework/core/Application.h"

namespace velmar::gametest {
namespace {

// A width x height window centred on (cx, cy); every tile's ground is `ground`.
MapWindow window(int cx, int cy, int floor, int width, int height, int ground) {
  // Halves round down: 29 x 21 around (100, 100) covers x 86 to 114 and y 90 to 110, and a strip
  // of width 1 lies exactly on cx.
  MapWindow w(TilePosition(cx - width / 2, cy - height / 2, floor), width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) w.append(col, row).addTileId(ground);
  }
  return w;
}

class MapStreaming : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    make();
  }
  int groundAt(int x, int y) {
    auto& tiles = screen->world().tileMap();
    auto it = tiles.find(TilePosition(x, y, 7));
    return it == tiles.end() ? -1 : it->second.getFirstId();
  }
};

TEST_F(MapStreaming, ABurstOfWindowsIsOneTaskAndTheLastWins) {
  // No frame runs before the count below, so it sees what three calls have queued. The windows
  // cover the same 29 x 21 = 609 cells, and the last one leaves ground 3.
  std::thread reader([&] {
    for (int ground : {1, 2, 3}) screen->onMapReplaced(window(100, 100, 7, 29, 21, ground));
  });
  reader.join();
  EXPECT_EQ(app->tasks().pending(), 1u);
  app.frame();
  EXPECT_EQ(groundAt(100, 100), 3);
  EXPECT_EQ(screen->world().tileMap().size(), 609u);
  EXPECT_EQ(hud->countOf("exploreAroundPlayer"), 1);
}

TEST_F(MapStreaming, EveryStepExploresWithoutALocalMapCache) {
  fromReader([&] { screen->onMapReplaced(window(100, 100, 7, 29, 21, 1)); });
  hud->lines.clear();
  // What the step request runs for the step's destination.
  screen->fillMissingCellsAround(101, 100, 7);
  EXPECT_EQ(hud->countOf("exploreAroundPlayer"), 1);
}

TEST_F(MapStreaming, TwoStripsBeforeAFrameBothArrive) {
  fromReader([&] { screen->onMapReplaced(window(100, 100, 7, 29, 21, 1)); });
  fromReader([&] {
    // The strips lie side by side, just past the window's last column 114. Keeping only the newest
    // waiting window would lose column 115.
    screen->onMapReplaced(window(115, 100, 7, 1, 21, 2));
    screen->onMapReplaced(window(116, 100, 7, 1, 21, 3));
  });
  EXPECT_EQ(groundAt(115, 91), 2);
  EXPECT_EQ(groundAt(116, 109), 3);
  EXPECT_EQ(groundAt(86, 90), 1);
}

TEST_F(MapStreaming, AJumpResetsWalkingAndTheShopEntryANearWindowDoesNot) {
  // A centre at 104 is near, 105 is a jump, and so is another floor. The distance isn't taken from
  // the previous window, as 105 comes just one tile after 104.
  struct Case {
    int cx, cy, floor;
    bool jump;
  } cases[] = {{104, 100, 7, false}, {105, 100, 7, true}, {100, 100, 8, true}};
  for (const Case& k : cases) {
    screen->avatar().startWalking(2);
    hud->lines.clear();
    fromReader([&] { screen->onMapReplaced(window(k.cx, k.cy, k.floor, 29, 21, 1)); });
    EXPECT_EQ(screen->avatar().isWalking(), !k.jump) << k.cx << " " << k.floor;
    EXPECT_EQ(hud->has("setHudBlocked false"), k.jump) << k.cx << " " << k.floor;
    screen->avatar().stopWalking();
  }
}

TEST_F(MapStreaming, AnEmptyWindowIsNoTask) {
  fromReader([&] { screen->onMapReplaced(window(100, 100, 7, 29, 21, 1)); });
  hud->lines.clear();
  screen->onMapReplaced(MapWindow{});
  EXPECT_EQ(app->tasks().pending(), 0u);
  EXPECT_EQ(screen->world().tileMap().size(), 609u);
  EXPECT_TRUE(hud->lines.empty());
}

TEST_F(MapStreaming, SingleCells) {
  fromReader([&] { screen->setTileIds(120, 130, 7, {5, 6}); });
  EXPECT_EQ(screen->world().tileMap().at(TilePosition(120, 130, 7)).getTileIds(), (std::vector<int32_t>{5, 6}));
  fromReader([&] { screen->setTileIds(120, 130, 7, {}); });
  EXPECT_EQ(screen->world().tileMap().count(TilePosition(120, 130, 7)), 0u);
  // The cell set above is gone again, so an empty map means that the reload added nothing.
  fromReader([&] { screen->reloadTilesAround(100, 100, 7); });
  EXPECT_TRUE(screen->world().tileMap().empty());
}

TEST_F(MapStreaming, MinimapMergeLines) {
  PositionMap tiles{{TilePosition(1, 1, 7), 4}, {TilePosition(2, 1, 7), 5}, {TilePosition(3, 1, 7), 6}};
  hud->minimapNewCells = 2;
  ::testing::internal::CaptureStdout();
  screen->mergeServerMinimapTiles(tiles);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[Minimap] server sent 3 tile(s), 2 new to this device\n");

  // A merge that throws is caught and ends as one printed line instead of the count.
  hud->failMinimapMerge = true;
  ::testing::internal::CaptureStdout();
  screen->mergeServerMinimapTiles(tiles);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[Minimap] merge failed: minimap file locked\n");

  hud->lines.clear();
  ::testing::internal::CaptureStdout();
  screen->mergeServerMinimapTiles(PositionMap{});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(hud->lines.empty());
}

}  // namespace
}  // namespace velmar::gametest
