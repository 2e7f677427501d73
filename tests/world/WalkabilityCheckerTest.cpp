/*
 * Checks the step and sight rules on small maps, then the step grid that holds the same step
 * answers as one byte a tile. The single-step answers are pinned first, and stepView serves as the
 * reference the grid is compared with. Further tests change tiles or sprite flags between two
 * stepGrid calls to show that the grid follows them, and cover the cases where no grid is given.
 * The last test counts log lines for ground without a known sprite.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/Directions.h"
#include "framework/core/Log.h"
#include "world/WalkabilityChecker.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace velmar {
namespace {

using test::AsciiMapBuilder;
using test::AsciiWorld;

constexpr int kUp = 100, kRight = 101, kDown = 102, kLeft = 103;

// The two tests disagree on unknown ground: it refuses a step, yet isBlocked does not count it as
// blocking. The last case passes 55, for which neighbourPosition gives back the starting tile, so
// both calls judge the tile under '@'.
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
  // The wall at (100, 100) is entered from the tile below it, and the hole at (100, 102) from the
  // tile to its right. A tile missing from the map is as closed as a wall in both tests.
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
  // Sprite 1 is plain ground, 2 blocks, 3 and 4 open. Id 77 is left undefined to show that an
  // unknown sprite in the stack does not lift the block of sprite 2.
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
    // The tile is stored even when the id list is empty. That makes it a loaded tile without
    // sprites, which is open, whereas a position absent from the map is closed.
    tiles.insert_or_assign(TilePosition(5, 4, 7), tile);
    WalkabilityChecker checker(tiles, flags);
    EXPECT_EQ(checker.canStep(TilePosition(5, 5, 7), kUp), c.canStep);
    EXPECT_EQ(checker.isBlocked(TilePosition(5, 4, 7)), c.blocked);
  }
}

// An exception belongs to an area and to particular sprites, so the cases vary one of them at a
// time. Sprite 6059 may be entered at (30930, 32390) on floor 7, but not on floor 8, and sprite
// 5435 at that same place still blocks. At y 32401 the step is open at x 30944 and closed at
// 30945, which pins that edge.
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
    // The ground below has no blocking flag, so the sprite added here alone decides whether the
    // tile is closed.
    tile.addTileId(c.sprite);
    tiles.insert_or_assign(target, tile);
    WalkabilityChecker checker(tiles, flags);
    // The step starts one tile below the target and goes up. The starting tile is not in the map,
    // so the result rests on the target alone.
    EXPECT_EQ(checker.canStep(Directions::neighbourPosition(target, kDown), kUp), c.canStep);
    // The line of sight knows no exceptions.
    EXPECT_TRUE(checker.isBlocked(target));
  }
}

// The step grid's byte for a tile: what stepView says of a step into it,
// 0 when the tile is outside the grid.
uint8_t gridBits(const StepGrid& grid, const TilePosition& tile) {
  int64_t index = grid.indexOf(tile);
  return index < 0 ? 0 : grid.at(index);
}

// Packs stepView's answer into the grid's bit layout so the two can be compared as bytes. The step
// enters from the tile below: for (101, 100) it starts at (101, 101) and goes up.
uint8_t viewBits(const WalkabilityChecker& checker, const TilePosition& tile) {
  WalkabilityChecker::StepView view = checker.stepView(Directions::neighbourPosition(tile, kDown), kUp);
  // A closed tile gives 0 whatever its other marks are. That is also what gridBits returns outside
  // the grid, so a hole compares equal whether or not the window covers it.
  if (!view.open) return 0;
  return static_cast<uint8_t>(StepGrid::kOpen | (view.usable ? StepGrid::kUsable : 0) |
                              (view.fo ? StepGrid::kFo : 0));
}

// A map in a world state, with a checker over it that keeps a step grid.
struct GridWorld {
  explicit GridWorld(std::vector<std::string> rows) : world(AsciiMapBuilder(std::move(rows)).build()) {
    world.fill(state);
  }
  AsciiWorld world;
  WorldState state;
  // Declared last because its initializer uses state and world, and members are built in
  // declaration order. The tiles arrive afterwards, when the constructor body fills state.
  WalkabilityChecker checker{std::as_const(state), world.flags};
};

TEST(WalkabilityChecker, StepGridSaysWhatStepViewSays) {
  // Every kind of tile, holes in the map and rows of different lengths;
  // each tile of the map and two beyond its edges is compared.
  const std::vector<std::vector<std::string>> maps = {
      {"#U#", "F@?", " . "},
      {".", "", "....#", " #U F?"},
      {"@"},
  };
  for (const std::vector<std::string>& rows : maps) {
    SCOPED_TRACE(::testing::PrintToString(rows));
    GridWorld w(rows);
    const StepGrid* grid = w.checker.stepGrid(7);
    ASSERT_NE(grid, nullptr);
    // Maps start at (100, 100). The widest row has six letters and ends at x 105, so the bounds 98
    // and 107 leave two tiles on both sides.
    for (int32_t y = 98; y < 100 + static_cast<int32_t>(rows.size()) + 2; ++y) {
      for (int32_t x = 98; x < 108; ++x) {
        TilePosition tile(x, y, 7);
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        EXPECT_EQ(gridBits(*grid, tile), viewBits(w.checker, tile));
      }
    }
    EXPECT_FALSE(grid->covers(TilePosition(100, 100, 8))) << "another floor";
  }

  // Sprite ids beyond 16 bits and the 16-bit -1 (sprite 65535).
  GridWorld w({"...."});
  w.world.flags.define(70000, {.up = true}).define(-1, {.sh = true});
  const std::vector<std::vector<int32_t>> idLists = {{-1}, {70000}, {1, 70000}, {1, -1}, {70001}};
  for (size_t i = 0; i < idLists.size(); ++i) {
    // These tiles lie in the row below the map's only row, at x 100 to 104, so the ids are tested
    // without the ground sprite the map builder would lay.
    const TilePosition tile(100 + static_cast<int32_t>(i), 101, 7);
    MapTile mapTile(tile.getX(), tile.getY(), 7);
    for (int32_t id : idLists[i]) mapTile.addTileId(id);
    w.state.tileMap().insert_or_assign(tile, mapTile);
  }
  // The grid is asked for after the flags and tiles are in place; both inputs feed its bytes.
  const StepGrid* grid = w.checker.stepGrid(7);
  ASSERT_NE(grid, nullptr);
  for (size_t i = 0; i < idLists.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(idLists[i]));
    const TilePosition tile(100 + static_cast<int32_t>(i), 101, 7);
    EXPECT_EQ(gridBits(*grid, tile), viewBits(w.checker, tile));
  }
}

// Each case builds a grid, changes one thing and asks again. The changes reach tiles in place, by
// erasing, by replacing and by adding, and two touch only the sprite flags, so following the tile
// map alone would not be enough.
TEST(WalkabilityChecker, StepGridIsBuiltAgainAfterAChange) {
  const TilePosition middle(101, 100, 7);
  // Lies 39 columns right of and 10 rows above the starting tiles, so the rebuilt window has to
  // grow in both directions.
  const TilePosition far(140, 90, 7);
  struct Case {
    const char* what;
    std::function<void(GridWorld&)> change;
    TilePosition tile;
    uint8_t bits;
  } cases[] = {
      {"a wall laid on a tile", [&](GridWorld& w) { w.state.tileMap().at(middle).addTileId(AsciiMapBuilder::kWall); },
       middle, 0},
      {"a tile taken away", [&](GridWorld& w) { w.state.tileMap().erase(middle); }, middle, 0},
      {"a tile replaced by a door",
       [&](GridWorld& w) {
         MapTile door(middle.getX(), middle.getY(), 7);
         door.addTileId(AsciiMapBuilder::kGround);
         door.addTileId(AsciiMapBuilder::kUsable);
         w.state.tileMap().insert_or_assign(middle, door);
       },
       middle, StepGrid::kOpen | StepGrid::kUsable},
      {"a tile beyond the old window",
       [&](GridWorld& w) {
         MapTile tile(far.getX(), far.getY(), 7);
         tile.addTileId(AsciiMapBuilder::kGround);
         w.state.tileMap().insert_or_assign(far, tile);
       },
       far, StepGrid::kOpen},
      {"the ground sprite blocks from now on",
       [&](GridWorld& w) { w.world.flags.define(AsciiMapBuilder::kGround, {.up = true}); }, middle, 0},
      {"the ground sprite is forgotten", [&](GridWorld& w) { w.world.flags.forget(AsciiMapBuilder::kGround); },
       middle, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridWorld w({"@.."});
    const StepGrid* before = w.checker.stepGrid(7);
    ASSERT_NE(before, nullptr);
    // Read before the change is made: the pointer from the first call is not used again once the
    // grid may have been rebuilt.
    EXPECT_EQ(gridBits(*before, middle), StepGrid::kOpen);
    c.change(w);
    const StepGrid* after = w.checker.stepGrid(7);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(gridBits(*after, c.tile), c.bits);
    // The fixed bits show the expected result, and the comparison with stepView guards against
    // both sides being judged by an outdated grid.
    EXPECT_EQ(gridBits(*after, c.tile), viewBits(w.checker, c.tile));
  }
}

TEST(WalkabilityChecker, StepGridOnlyWhereOneWindowServes) {
  // A bare tile map tells no changes: no grid is kept over it.
  AsciiWorld bare = AsciiMapBuilder({"@.."}).build();
  WalkabilityChecker overMap(bare.tiles, bare.flags);
  EXPECT_EQ(overMap.stepGrid(7), nullptr);

  GridWorld w({"@.."});
  ASSERT_NE(w.checker.stepGrid(7), nullptr);
  EXPECT_EQ(w.checker.stepGrid(6), nullptr) << "no tiles on that floor";
  // Asking for an empty floor in between must not cost floor 7 its grid.
  ASSERT_NE(w.checker.stepGrid(7), nullptr) << "the floor asked again";
  // Two tiles of one floor so far apart that one window would exceed the
  // bound: none, and none again until the map changes.
  MapTile remote(100 + 5000, 100 + 5000, 7);
  remote.addTileId(AsciiMapBuilder::kGround);
  w.state.tileMap().insert_or_assign(TilePosition(5100, 5100, 7), remote);
  EXPECT_EQ(w.checker.stepGrid(7), nullptr);
  EXPECT_EQ(w.checker.stepGrid(7), nullptr);
  // Removing the remote tile brings the floor's extent back to the three starting tiles, so a grid
  // is possible again.
  w.state.tileMap().erase(TilePosition(5100, 5100, 7));
  EXPECT_NE(w.checker.stepGrid(7), nullptr);
}

TEST(WalkabilityChecker, UnknownGroundIsLoggedOnceAndReportsStopAfterTheLimit) {
  fw::ScopedLogCapture log;
  AsciiWorld world = AsciiMapBuilder({"@?"}).build();
  WalkabilityChecker checker(world.tiles, world.flags);
  TilePosition at = world.at('@');
  EXPECT_FALSE(checker.canStep(at, kRight));
  // The same step is refused a second time, but the log count below stays at one, as a ground id
  // is reported once.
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
    // The map holds one tile at a time, so every round meets a new unknown id at the same place.
    tiles.clear();
    MapTile tile(1, 0, 7);
    tile.addTileId(id);
    tiles.insert_or_assign(TilePosition(1, 0, 7), tile);
    EXPECT_FALSE(many.canStep(TilePosition(0, 0, 7), kRight));
  }
  EXPECT_EQ(many.reportedUnknownGroundCount(), WalkabilityChecker::kReportLimit + 1);
  // The capture spans both checkers: one line from the first and 201 from the second, for ids 1000
  // to 1200, make 202. Id 1201 is the first one left out of the log.
  EXPECT_EQ(log.count("WalkabilityChecker", "ground tile"), 1u + WalkabilityChecker::kReportLimit + 1);
  EXPECT_TRUE(log.contains("WalkabilityChecker", "ground tile 1200 (pack 4)"));
  EXPECT_FALSE(log.contains("WalkabilityChecker", "ground tile 1201 "));
}

}  // namespace
}  // namespace velmar
