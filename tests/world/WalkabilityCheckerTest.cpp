#include <gtest/gtest.h>

#include "core/Directions.h"
#include "framework/core/Log.h"
#include "world/WalkabilityChecker.h"
#include "worldmap/AsciiMap.h"

namespace velmar {
namespace {

using test::AsciiMapBuilder;
using test::AsciiWorld;

constexpr int kUp = 100, kRight = 101, kDown = 102, kLeft = 103;

TEST(WalkabilityChecker, StepRulesOnAnAsciiMap) {
  // Row 0 is y = 100; '@' at (101, 101).
  AsciiWorld world = AsciiMapBuilder({
                                         "#U#",
                                         "F@?",
                                         " . ",
                                     })
                         .build();
  WalkabilityChecker checker(world.tiles, world.flags);
  TilePosition at = world.at('@');
  struct Case {
    const char* what;
    int direction;
    bool canStep;
    bool blocked;  // isBlocked of the tile that way
  } cases[] = {
      {"usable door in front", kUp, true, false},
      {"unknown ground", kRight, false, false},
      {"plain ground", kDown, true, false},
      {"fo sprite", kLeft, true, false},
      {"not a direction: the tile itself", 55, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checker.canStep(at, c.direction), c.canStep);
    EXPECT_EQ(checker.isBlocked(Directions::neighbourPosition(at, c.direction)), c.blocked);
  }
  // Walls, and tiles the map does not hold.
  TilePosition wall(100, 100, 7), hole(100, 102, 7);
  EXPECT_FALSE(checker.canStep(TilePosition(100, 101, 7), kUp));
  EXPECT_TRUE(checker.isBlocked(wall));
  EXPECT_FALSE(checker.canStep(TilePosition(101, 102, 7), kLeft));
  EXPECT_TRUE(checker.isBlocked(hole));
  EXPECT_TRUE(checker.hasUsableAhead(at, kUp));
  EXPECT_FALSE(checker.hasUsableAhead(at, kDown));
  EXPECT_FALSE(checker.hasUsableAhead(TilePosition(100, 103, 7), kUp)) << "no tile there";
  EXPECT_TRUE(checker.hasFoSpriteAhead(at, kLeft));
  EXPECT_FALSE(checker.hasFoSpriteAhead(at, kRight));
  EXPECT_TRUE(checker.hasUsableSprite(TilePosition(101, 100, 7)));
  EXPECT_FALSE(checker.hasUsableSprite(hole));
}

// A wall sprite under a door: the usable or fo sprite outweighs it in
// either order, for both tests; an empty loaded tile is open.
TEST(WalkabilityChecker, OpeningSpritesOutweighBlockingOnes) {
  test::MemorySpriteFlags flags;
  flags.define(1).define(2, {.up = true}).define(3, {.sh = true}).define(4, {.fo = true});
  struct Case {
    std::vector<int32_t> ids;
    bool canStep;
    bool blocked;
  } cases[] = {
      {{1, 2, 3}, true, false}, {{1, 3, 2}, true, false}, {{2, 4}, true, false},
      {{1, 2}, false, true},    {{}, true, false},        {{1, 77, 2}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ids));
    WorldTileMap tiles;
    MapTile tile(5, 4, 7);
    for (int32_t id : c.ids) tile.addTileId(id);
    tiles.insert_or_assign(TilePosition(5, 4, 7), tile);
    WalkabilityChecker checker(tiles, flags);
    EXPECT_EQ(checker.canStep(TilePosition(5, 5, 7), kUp), c.canStep);
    EXPECT_EQ(checker.isBlocked(TilePosition(5, 4, 7)), c.blocked);
  }
}

TEST(WalkabilityChecker, ExceptionAreasLiftTheirSpritesOnFloorSevenOnly) {
  test::MemorySpriteFlags flags;
  flags.define(1);
  for (int32_t id : {6059, 5435, 5752, 5421}) flags.define(id, {.up = true});
  struct Case {
    int32_t x, y, floor, sprite;
    bool canStep;
  } cases[] = {
      {30930, 32390, 7, 6059, true},   {30930, 32390, 8, 6059, false}, {30930, 32390, 7, 5435, false},
      {30926, 32384, 7, 6059, true},   {30944, 32401, 7, 6059, true},  {30945, 32401, 7, 6059, false},
      {31420, 32440, 7, 5752, true},   {30480, 32430, 7, 5435, true},  {30480, 32430, 7, 5752, false},
      {29959, 32313, 7, 5421, true},   {30300, 32330, 7, 6059, true},  {30300, 32330, 7, 5435, true},
      {30300, 32319, 7, 5435, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.floor << " sprite " << c.sprite);
    TilePosition target(c.x, c.y, c.floor);
    WorldTileMap tiles;
    MapTile tile(c.x, c.y, c.floor);
    tile.addTileId(1);
    tile.addTileId(c.sprite);
    tiles.insert_or_assign(target, tile);
    WalkabilityChecker checker(tiles, flags);
    EXPECT_EQ(checker.canStep(Directions::neighbourPosition(target, kDown), kUp), c.canStep);
    // The line of sight knows no exceptions.
    EXPECT_TRUE(checker.isBlocked(target));
  }
}

TEST(WalkabilityChecker, UnknownGroundIsLoggedOnceAndReportsStopAfterTheLimit) {
  fw::ScopedLogCapture log;
  AsciiWorld world = AsciiMapBuilder({"@?"}).build();
  WalkabilityChecker checker(world.tiles, world.flags);
  TilePosition at = world.at('@');
  EXPECT_FALSE(checker.canStep(at, kRight));
  EXPECT_FALSE(checker.canStep(at, kRight));
  const std::string line =
      "ground tile 999 (pack 3) has no sprite -- pack data is stale or failed to load; treating it as blocking";
  EXPECT_EQ(log.count("WalkabilityChecker", line), 1u);
  ASSERT_EQ(log.sink().records().size(), 1u);
  EXPECT_EQ(log.sink().records()[0].level, fw::LogLevel::Error);

  // 300 more stale ids: 201 reported in all, the rest silently blocked.
  WorldTileMap tiles;
  test::MemorySpriteFlags none;
  WalkabilityChecker many(tiles, none);
  for (int32_t id = 1000; id < 1300; ++id) {
    tiles.clear();
    MapTile tile(1, 0, 7);
    tile.addTileId(id);
    tiles.insert_or_assign(TilePosition(1, 0, 7), tile);
    EXPECT_FALSE(many.canStep(TilePosition(0, 0, 7), kRight));
  }
  EXPECT_EQ(many.reportedUnknownGroundCount(), WalkabilityChecker::kReportLimit + 1);
  EXPECT_EQ(log.count("WalkabilityChecker", "ground tile"), 1u + WalkabilityChecker::kReportLimit + 1);
  EXPECT_TRUE(log.contains("WalkabilityChecker", "ground tile 1200 (pack 4)"));
  EXPECT_FALSE(log.contains("WalkabilityChecker", "ground tile 1201 "));
}

}  // namespace
}  // namespace velmar
