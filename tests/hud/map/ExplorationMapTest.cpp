/*
 * Checks the explored-tile store, the painter that turns it into pixels and the floor copy the
 * world map draws from. ExplorationMap gets a function from sprite id to palette index and keeps
 * the first index recorded for a position; its generation number rises with new content, and
 * WorldMapFloorCache copies a floor again after such growth. The painting tests record tiles,
 * paint a pixmap and read the cells back, while the storage tests feed the same input to a
 * std::map and demand equal answers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/MinimapPalette.h"

namespace velmar::test {
namespace {

// Sprites 10..21 carry colours 0..11; 30 has none; others are unknown.
int colourOf(int spriteId) {
  // Id 12 gives colour 2 and id 21 gives 11; -1 stands for no colour, as 0 is a colour itself.
  if (spriteId >= 10 && spriteId <= 21) return spriteId - 10;
  return -1;
}

MapTile tileWith(int x, int y, int floor, std::initializer_list<int> ids) {
  MapTile tile(x, y, floor);
  for (int id : ids) tile.addTileId(id);
  return tile;
}

WorldTileMap squareAround(int cx, int cy, int floor, int radius, int spriteId) {
  WorldTileMap tiles;
  for (int x = cx - radius; x <= cx + radius; ++x) {
    for (int y = cy - radius; y <= cy + radius; ++y) tiles.emplace(TilePosition(x, y, floor), tileWith(x, y, floor, {spriteId}));
  }
  return tiles;
}

TEST(ExplorationMapTest, ExploringRecordsTheNineByNineSquareAroundThePlayerOnce) {
  ExplorationMap map(colourOf);
  WorldTileMap tiles = squareAround(50, 50, 7, 7, 12);
  tiles.emplace(TilePosition(50, 50, 6), tileWith(50, 50, 6, {12}));
  // Radius 4 covers x and y from 46 to 54, and 9 * 9 = 81. The tile on floor 6 lies in range but
  // is not taken.
  EXPECT_EQ(map.exploreAround(tiles, 50, 50, 7, 4), 81);
  EXPECT_TRUE(map.contains(46, 46, 7));
  EXPECT_TRUE(map.contains(54, 54, 7));
  EXPECT_FALSE(map.contains(55, 50, 7));
  EXPECT_FALSE(map.contains(50, 45, 7));
  EXPECT_FALSE(map.contains(50, 50, 6)) << "another floor";
  EXPECT_EQ(map.indexAt(50, 50, 7), 2);
  const uint64_t generation = map.generation();
  EXPECT_EQ(map.exploreAround(tiles, 50, 50, 7, 4), 0);
  EXPECT_EQ(map.generation(), generation) << "nothing new, the world map's copy stays";
  // One step east brings in just the column x = 55 with y from 46 to 54, so 9 of the 81 positions
  // are new.
  EXPECT_EQ(map.exploreAround(tiles, 51, 50, 7, 4), 9);
  EXPECT_EQ(map.exploreAround({}, 51, 50, 7, 4), 0);
}

TEST(ExplorationMapTest, TheTopMostIdWithAColourGivesTheIndex) {
  ExplorationMap map(colourOf);
  struct Case {
    const char* name;
    std::initializer_list<int> ids;
    int index;
  };
  // Ids without a colour are passed over from the end: in the first case 99 and 30 give -1, so 15
  // decides and yields 5. With no coloured id left the index is 0.
  const Case cases[] = {
      {"last coloured id wins", {11, 30, 15, 30, 99}, 5},
      {"ground only", {13}, 3},
      {"colour 0 counts as a colour", {13, 10}, 0},
      {"none coloured", {30, 99}, 0},
      {"many ids beyond the inline ones", {11, 30, 30, 30, 30, 18, 30}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapTile tile(0, 0, 7);
    for (int id : c.ids) tile.addTileId(id);
    EXPECT_EQ(map.paletteIndexForTile(tile), c.index);
  }
}

TEST(ExplorationMapTest, AMergeCountsOnlyNewPositionsAndKeepsExploredIndexes) {
  ExplorationMap map(colourOf);
  map.record(TilePosition(1, 1, 7), 4);
  // Values are sprite ids, not indexes. Six are sent and five count: (1, 1) is known and keeps 4
  // although its id 19 would give 9, while ids without a colour still mark their position as
  // explored, with index 0.
  const PositionMap sent = {{TilePosition(1, 1, 7), 19},  {TilePosition(2, 1, 7), 19},  {TilePosition(3, 1, 7), 0},
                            {TilePosition(4, 1, 7), 777}, {TilePosition(5, 1, 7), 30}, {TilePosition(6, 1, 7), -5}};
  EXPECT_EQ(map.merge(sent), 5);
  EXPECT_EQ(map.indexAt(1, 1, 7), 4) << "explored first, kept";
  EXPECT_EQ(map.indexAt(2, 1, 7), 9);
  EXPECT_EQ(map.indexAt(3, 1, 7), 0) << "sprite id 0";
  EXPECT_EQ(map.indexAt(4, 1, 7), 0) << "unknown sprite";
  EXPECT_EQ(map.indexAt(5, 1, 7), 0) << "no colour";
  EXPECT_EQ(map.indexAt(6, 1, 7), 0) << "negative id";
  EXPECT_EQ(map.merge(sent), 0);
}

TEST(ExplorationMapTest, AFailingSpriteLookupGivesIndexZero) {
  ExplorationMap map([](int) -> int { throw std::runtime_error("catalogue gone"); });
  EXPECT_EQ(map.merge({{TilePosition(1, 1, 7), 12}}), 1);
  EXPECT_EQ(map.indexAt(1, 1, 7), 0);
}

// ---------------------------------------------------------------- painting

uint32_t cellColour(const fw::Pixmap& pixmap, int column, int row) { return pixmap.getPixel(column * 2, row * 2); }

// Cells painted (not black), as "column,row".
std::map<std::pair<int, int>, uint32_t> paintedCells(const fw::Pixmap& pixmap) {
  std::map<std::pair<int, int>, uint32_t> out;
  for (int row = 0; row < MinimapPainter::kCells; ++row) {
    for (int column = 0; column < MinimapPainter::kCells; ++column) {
      const uint32_t c = cellColour(pixmap, column, row);
      // Every pixel of a cell has the cell's colour.
      EXPECT_EQ(pixmap.getPixel(column * 2 + 1, row * 2 + 1), c) << column << "," << row;
      // Index 0 is the background colour, so a tile recorded with it looks the same as an
      // unexplored one and is left out here.
      if (c != MinimapPalette::colour(0)) out[{column, row}] = c;
    }
  }
  return out;
}

TEST(MinimapPainterTest, TilesGoToTheirCellsAroundThePlayer) {
  // 82 pixels are 41 cells of 2 pixels each. The player sits in cell 20, so the view reaches 20
  // tiles each way.
  fw::Pixmap pixmap(82, 82);
  MinimapPainter painter(pixmap);
  const TilePosition player(100, 100, 7);
  ExplorationMap map(colourOf);
  map.record(TilePosition(120, 80, 7), 2);   // far top right
  map.record(TilePosition(121, 100, 7), 3);  // just outside
  map.record(TilePosition(100, 100, 7), 5);  // the player's own tile
  map.record(TilePosition(80, 120, 7), 11);  // bottom left
  map.record(TilePosition(99, 101, 7), 12);  // an index beyond the palette
  map.record(TilePosition(101, 100, 6), 4);  // another floor
  painter.paintAll(map, player, std::nullopt, std::nullopt);
  // Cell = tile - player + 20: (120, 80) goes to column 40, row 0, and (80, 120) to column 0, row
  // 40. The tile at x = 121 would need column 41, and index 12 paints black, so neither appears.
  const std::map<std::pair<int, int>, uint32_t> expected = {
      {{40, 0}, MinimapPalette::colour(2)},
      {{20, 20}, MinimapPalette::colour(5)},
      {{0, 40}, MinimapPalette::colour(11)},
  };
  EXPECT_EQ(paintedCells(pixmap), expected);
  EXPECT_EQ(painter.cellOf(100, 100, player), (MinimapPainter::Cell{20, 20}));
  EXPECT_EQ(painter.cellOf(121, 100, player), std::nullopt);
  EXPECT_FALSE(painter.paintTile(121, 100, 2, player));
  EXPECT_EQ(MinimapPalette::colour(0), 0x000000FFu);
  EXPECT_EQ(MinimapPalette::colour(11), 0xFEFEFEFFu);
  EXPECT_EQ(MinimapPalette::colour(-1), MinimapPalette::colour(0));
}

TEST(MinimapPainterTest, MarkersArePlusesOnThePlayersFloorClippedAtTheEdge) {
  fw::Pixmap pixmap(82, 82);
  MinimapPainter painter(pixmap);
  const TilePosition player(100, 100, 7);
  ExplorationMap map(colourOf);
  const uint32_t red = MinimapPainter::kNavigationColour;
  const uint32_t white = MinimapPainter::kSelectedColour;

  painter.paintAll(map, player, TilePosition(105, 103, 6), TilePosition(90, 90, 8));
  EXPECT_TRUE(paintedCells(pixmap).empty()) << "other floors";

  painter.paintAll(map, player, TilePosition(120, 100, 7), std::nullopt);
  // The centre lies in the last column, 40, so the right arm would fall in column 41 and is cut
  // off; four of five cells remain.
  EXPECT_EQ(paintedCells(pixmap),
            (std::map<std::pair<int, int>, uint32_t>{{{40, 20}, red}, {{39, 20}, red}, {{40, 19}, red}, {{40, 21}, red}}));

  painter.paintAll(map, player, TilePosition(121, 100, 7), std::nullopt);
  EXPECT_TRUE(paintedCells(pixmap).empty()) << "a centre outside the grid draws nothing";

  // The selected tile draws after the navigation marker and wins.
  painter.paintAll(map, player, TilePosition(101, 100, 7), TilePosition(100, 100, 7));
  auto cells = paintedCells(pixmap);
  EXPECT_EQ((cells[std::pair(20, 20)]), white);
  EXPECT_EQ((cells[std::pair(21, 20)]), white);
  EXPECT_EQ((cells[std::pair(22, 20)]), red);
  EXPECT_EQ((cells[std::pair(21, 19)]), red);
  // Two pluses of five cells share (20, 20) and (21, 20), so 10 - 2 = 8 cells are painted.
  EXPECT_EQ(cells.size(), 8u);
}

TEST(MinimapPainterTest, TheWorldMapDrawsNorthAtThePixmapsLastRow) {
  const int radius = 5;
  const int n = 2 * radius + 1;
  fw::Pixmap pixmap(4 * radius + 2, 4 * radius + 2);
  ExplorationMap map(colourOf);
  map.record(TilePosition(10, 10, 7), 3);  // top-left of the view
  map.record(TilePosition(20, 20, 7), 4);  // bottom-right
  map.record(TilePosition(21, 15, 7), 5);  // outside
  map.record(TilePosition(15, 15, 8), 6);  // another floor
  map.record(TilePosition(15, 15, 7), 99); // unknown index: black
  WorldMapFloorCache cache;
  ASSERT_TRUE(cache.refresh(map, 7));
  // The cache holds the whole floor, including (21, 15) outside the view; the view is cut when
  // painting.
  EXPECT_EQ(cache.size(), 4u);
  MinimapPainter::paintWorldMap(pixmap, cache, 10, 10, n);
  // Rows are turned over: tile y = 10, the first of the view, goes to pixel row 2 * (11 - 1) = 20,
  // and y = 20 goes to row 0.
  EXPECT_EQ(pixmap.getPixel(0, 2 * (n - 1)), MinimapPalette::colour(3));
  EXPECT_EQ(pixmap.getPixel(1, 2 * (n - 1) + 1), MinimapPalette::colour(3));
  EXPECT_EQ(pixmap.getPixel(2 * (n - 1), 0), MinimapPalette::colour(4));
  EXPECT_EQ(pixmap.getPixel(10, 10), MinimapPalette::colour(0));
  int coloured = 0;
  for (int y = 0; y < pixmap.getHeight(); ++y) {
    for (int x = 0; x < pixmap.getWidth(); ++x) coloured += pixmap.getPixel(x, y) != MinimapPalette::colour(0);
  }
  // Two visible coloured tiles of 2 x 2 pixels each make 8; anything drawn for the tile outside
  // the view would raise the sum.
  EXPECT_EQ(coloured, 8);
}

TEST(MinimapPainterTest, TheFloorCacheIsCopiedAgainOnlyWhenTheMapGrewOrTheFloorChanged) {
  ExplorationMap map(colourOf);
  map.record(TilePosition(1, 1, 7), 3);
  WorldMapFloorCache cache;
  EXPECT_TRUE(cache.refresh(map, 7));
  EXPECT_FALSE(cache.refresh(map, 7));
  map.record(TilePosition(1, 1, 7), 4);
  EXPECT_FALSE(cache.refresh(map, 7)) << "an explored position is not recorded again";
  map.record(TilePosition(2, 1, 7), 4);
  EXPECT_TRUE(cache.refresh(map, 7));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_TRUE(cache.refresh(map, 8));
  EXPECT_EQ(cache.size(), 0u);
  cache.markStale();
  EXPECT_TRUE(cache.refresh(map, 8));
  map.clear();
  // Clearing counts as a change although floor 8 was empty before and after.
  EXPECT_TRUE(cache.refresh(map, 8));
}

struct Packed {
  int x;
  int y;
  int floor;
  int index;
};

// Builds the six-byte record: x and y with the low byte first, then floor and index in one byte
// each. An x of 258 becomes 2, 1.
std::vector<uint8_t> packed(const std::vector<Packed>& records) {
  std::vector<uint8_t> out;
  for (const Packed& r : records) {
    for (int v : {r.x & 0xFF, (r.x >> 8) & 0xFF, r.y & 0xFF, (r.y >> 8) & 0xFF, r.floor, r.index}) {
      out.push_back(static_cast<uint8_t>(v));
    }
  }
  return out;
}

std::map<TilePosition, int> contentsOf(const ExplorationMap& map) {
  std::map<TilePosition, int> out;
  // A plain insert would hide a position listed twice by entries(), so the emplace result is
  // checked.
  for (const auto& [position, index] : map.entries()) EXPECT_TRUE(out.emplace(position, index).second) << "listed twice";
  return out;
}

// Records read back from a file: the first of repeated positions is kept
// (in file order), neighbours in one square and far-apart ones alike, and
// the map goes on answering and recording as one built entry by entry.
TEST(ExplorationMapTest, PackedRecordsKeepTheFirstOfRepeatsAndAnswerAsRecordedOnes) {
  std::vector<Packed> file;
  // Squares filled in and out of order, across square edges (7 | 8), on two
  // floors; every third record repeats one well before it with another
  // index, some repeat a repeat.
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 2) {
      // The file holds i records at this point, so i / 2 is a valid place. At i = 5 it is record
      // 2, which itself repeats record 1. The new index is 100 or more, unlike the first ones of 0
      // to 11, so keeping the wrong one would show.
      Packed again = file[static_cast<size_t>(i / 2)];
      again.index = 100 + i % 7;
      file.push_back(again);
    } else {
      file.push_back({(i * 7) % 50, i / 50, i % 2, i % 12});
    }
  }
  // The corners of the stored range, and a cell whose neighbour in the
  // next word belongs to another square.
  file.push_back({65535, 65535, 255, 255});
  // Also a repeat: i = 0 already stored this position with index 0, so 11 must lose. The next
  // record repeats the far corner in the same way.
  file.push_back({0, 0, 0, 11});
  file.push_back({65535, 65535, 255, 1});

  std::map<TilePosition, int> firsts;
  ExplorationMap oneByOne(colourOf);
  for (const Packed& r : file) {
    firsts.emplace(TilePosition(r.x, r.y, r.floor), r.index);
    oneByOne.record(TilePosition(r.x, r.y, r.floor), r.index);
  }

  const std::vector<uint8_t> bytes = packed(file);
  // Loading in seven calls puts many repeats into a later call than their first record, so the
  // rule has to hold across calls too.
  for (const size_t pieces : {size_t{1}, size_t{7}}) {
    SCOPED_TRACE(pieces);
    ExplorationMap map(colourOf);
    const uint64_t before = map.generation();
    size_t recorded = 0;
    for (size_t piece = 0; piece < pieces; ++piece) {
      const size_t first = file.size() * piece / pieces;
      const size_t last = file.size() * (piece + 1) / pieces;
      recorded += map.recordPacked(bytes.data() + first * ExplorationMap::kPackedRecordSize, last - first);
    }
    EXPECT_EQ(recorded, firsts.size());
    EXPECT_EQ(map.size(), firsts.size());
    EXPECT_GT(map.generation(), before);
    EXPECT_EQ(contentsOf(map), firsts);
    EXPECT_EQ(contentsOf(oneByOne), firsts);
    for (const auto& [position, index] : firsts) {
      ASSERT_EQ(map.indexAt(position.getX(), position.getY(), position.getFloor()), index);
    }
    EXPECT_FALSE(map.contains(0, 0, 1));
    EXPECT_EQ(map.recordPacked(bytes.data(), file.size()), 0u) << "all known";
    EXPECT_FALSE(map.record(TilePosition(65535, 65535, 255), 3));
    EXPECT_TRUE(map.record(TilePosition(60, 60, 0), 3));
    EXPECT_EQ(map.size(), firsts.size() + 1);
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_FALSE(map.contains(60, 60, 0));
    EXPECT_EQ(map.recordPacked(bytes.data(), 0), 0u);
  }
}

// The squares behind the map grow, clear and span every coordinate; what it
// answers must stay what a plain map of positions would answer.
TEST(ExplorationMapTest, LookupsAgreeWithAPlainMapThroughGrowthAndClear) {
  ExplorationMap map(colourOf);
  std::map<TilePosition, int> expected;
  auto agree = [&] {
    // The size comes first, then lookups by position, then the listing, which would also reveal
    // extra or doubled entries.
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [position, index] : expected) {
      ASSERT_EQ(map.indexAt(position.getX(), position.getY(), position.getFloor()), index);
    }
    EXPECT_EQ(contentsOf(map), expected);
  };
  // Neighbours across square edges, far-apart and negative positions, the
  // ends of the 32-bit range, several floors: more than the first index holds.
  for (int i = 0; i < 3000; ++i) {
    const TilePosition p(100 + i % 60, 5000 - 31 * (i % 60) + i / 60, i % 3);
    // Runs through 7 * 5 = 35 positions and then repeats them, with coordinates beyond 16 bits
    // that recordPacked could not carry.
    const TilePosition far(-70000 * (i % 7), 65535 * (i % 5), 15);
    // Offsets of at most 8 point inwards from both ends of the int range, so nothing overflows.
    const TilePosition edge(i % 2 ? INT32_MIN + i % 9 : INT32_MAX - i % 9, i % 4 ? -1 - i % 8 : i % 8, -(i % 2));
    for (const TilePosition& q : {p, far, edge}) {
      const bool fresh = expected.emplace(q, i % 12).second;
      ASSERT_EQ(map.record(q, i % 12), fresh);
    }
  }
  agree();
  EXPECT_FALSE(map.contains(99, 5000, 0));
  EXPECT_FALSE(map.contains(-8, 0, 0));

  // Indexes beyond a byte paint colour 0 and are kept as 0.
  EXPECT_TRUE(map.record(TilePosition(-3, -3, 2), 300));
  EXPECT_TRUE(map.record(TilePosition(-4, -3, 2), -2));
  EXPECT_EQ(map.indexAt(-3, -3, 2), 0);
  EXPECT_EQ(map.indexAt(-4, -3, 2), 0);
  expected.emplace(TilePosition(-3, -3, 2), 0);
  expected.emplace(TilePosition(-4, -3, 2), 0);
  agree();

  const uint64_t generation = map.generation();
  map.clear();
  // The number goes up instead of starting over, so a copy taken before the clear cannot pass for
  // current.
  EXPECT_GT(map.generation(), generation);
  expected.clear();
  agree();
  EXPECT_TRUE(map.record(TilePosition(1, 1, 7), 3));
  expected.emplace(TilePosition(1, 1, 7), 3);
  agree();
}

}  // namespace
}  // namespace velmar::test
