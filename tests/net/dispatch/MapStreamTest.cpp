/*
 * Tests the tile dictionary on its own and then map messages passing through the dispatcher. In
 * the message tests an encoder plays the server: it codes tiles with its own ranking, the bytes
 * are fed to the client, and the returned listener calls, the last screen map and the decoder's
 * view map are compared with the tiles that went in. Coding moves the encoder's ranking, so parts
 * must be coded in the order they are fed; only a full window or a new connection starts again
 * from the file's order.
 */
#include <fstream>
#include <random>

#include "DispatchTestSupport.h"
#include "framework/core/Log.h"
#include "net/map/MapStreamDecoder.h"
#include "assets/MapStreamError.h"
#include "net/wire/PacketReader.h"

namespace velmar::dispatchtest {
namespace {

using mapgen::DictionaryGenerator;

// The declared count stays readable below the limit, so an error can name it. At 1200 symbols the
// tree has 2400 entries, two for each node.
TEST(TileDictionaryTest, BelowTwelveHundredSymbolsNothingIsParsed) {
  TileDictionary small(DictionaryGenerator::generate(1199).fileBytes);
  EXPECT_FALSE(small.isLoaded());
  EXPECT_EQ(small.declaredCount(), 1199);
  TileDictionary enough(DictionaryGenerator::generate(1200).fileBytes);
  EXPECT_TRUE(enough.isLoaded());
  EXPECT_EQ(enough.size(), 1200);
  EXPECT_EQ(enough.getCodeTree().size(), 2400u);
}

TEST(TileDictionaryTest, SymbolsAreHighByteFirstAndTreeEntriesLowByteFirst) {
  std::vector<int16_t> symbols(1200);
  // Distinct values whose two bytes differ in meaning, so a swapped byte order shows: rank 7 holds
  // 0x0107. Rank 0 keeps the terminator.
  for (int i = 0; i < 1200; ++i) symbols[static_cast<size_t>(i)] = static_cast<int16_t>(i == 0 ? 0 : 0x0100 + i);
  symbols[5] = static_cast<int16_t>(0x8001);
  auto generated = DictionaryGenerator::generate(symbols);
  const Bytes& file = generated.fileBytes;
  // Checks the generated file first. After the two-byte count, symbol 5 starts at offset 2 + 2 * 5
  // = 12.
  ASSERT_EQ(file[2 + 2 * 5], 0x80);
  ASSERT_EQ(file[2 + 2 * 5 + 1], 0x01);
  TileDictionary dictionary(file);
  EXPECT_EQ(dictionary.symbolAt(5), -32767);
  EXPECT_EQ(dictionary.symbolAt(7), 0x0107);
  // Tree entry 0: the low byte comes first in the file.
  const size_t tree = 2 + 2 * 1200;
  EXPECT_EQ(dictionary.getCodeTree()[0], static_cast<int16_t>(file[tree] | (file[tree + 1] << 8)));
}

// The three dictionary sizes tell the outcomes apart: nothing found gives null, the internal file
// has 1250 symbols, and a file in the data folder with 1300 wins over it.
TEST(TileDictionaryTest, LoadLooksInTheDataFolderThenTheInternalFiles) {
  test::TestApplication app;
  const fw::Files& files = app->getFiles();
  fw::FileHandle data = files.local("VELMAR");
  EXPECT_EQ(TileDictionary::load(data, files), nullptr);
  {
    // Internal files are read-only to the client: the test puts one there itself.
    Bytes bytes = DictionaryGenerator::generate(1250).fileBytes;
    std::filesystem::create_directories(app.internalRoot() / "pack3");
    // The stream is local to this block, so the file is flushed and closed before it is loaded.
    std::ofstream out(app.internalRoot() / "pack3" / "dictionary040.cli", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(TileDictionary::load(data, files)->size(), 1250);
  data.child("pack3/dictionary040.cli").writeBytes(DictionaryGenerator::generate(1300).fileBytes, false);
  EXPECT_EQ(TileDictionary::load(data, files)->size(), 1300);
}

TEST(TileDictionaryTest, TruncatedFileFailsToLoad) {
  Bytes file = DictionaryGenerator::generate(1300).fileBytes;
  // A single missing byte at the end of the tree is enough to refuse the file. The second case is
  // too short even for the two-byte count.
  file.resize(file.size() - 1);
  EXPECT_THROW(TileDictionary{file}, MapStreamError);
  EXPECT_THROW(TileDictionary{Bytes{0x14}}, MapStreamError);
}

TEST(TileDictionaryTest, TreeThatLoopsFailsTheMessageInsteadOfHanging) {
  Bytes file = DictionaryGenerator::generate(1200).fileBytes;
  // Every entry of every node: continue at node 1.
  for (size_t at = 2 + 2 * 1200; at + 1 < file.size(); at += 2) {
    // Both bytes 0xFF make the entry -1, which sends the walk to node 1, whose own entries lead
    // back to it.
    file[at] = 0xFF;
    file[at + 1] = 0xFF;
  }
  auto dictionary = std::make_shared<TileDictionary>(file);
  MapStreamDecoder decoder([dictionary] { return dictionary; });
  // 32000 bits against 1200 nodes: there is ample input, so the error should come from the loop
  // and not from the end of the data.
  Bytes bytes(4000, 0x55);
  PacketReader reader(bytes);
  ViewGeometry view{1, 1, TilePosition(0, 0, 0)};
  EXPECT_THROW(decoder.decodeWindow(reader, view), MapStreamError);
}

// Promoting rank 1 swaps it with rank 0. Promoting rank 0 changes nothing, as there is no rank
// above it.
TEST(TileDictionaryTest, PromotionMovesOneRankAndResetRestoresTheFileOrder) {
  TileDictionary dictionary(DictionaryGenerator::generate(1300).fileBytes);
  EXPECT_EQ(dictionary.symbolAt(1), 1);
  dictionary.promote(1);
  EXPECT_EQ(dictionary.symbolAt(0), 1);
  EXPECT_EQ(dictionary.symbolAt(1), 0);
  dictionary.promote(0);
  EXPECT_EQ(dictionary.symbolAt(0), 1);
  // The first rank past the end and the first one below zero: both must throw rather than read
  // outside the table.
  EXPECT_THROW(dictionary.symbolAt(1300), MapStreamError);
  EXPECT_THROW(dictionary.symbolAt(-1), MapStreamError);
  dictionary.reset();
  EXPECT_EQ(dictionary.symbolAt(0), 0);
  EXPECT_EQ(dictionary.symbolAt(1), 1);
}

class MapStreamTest : public DispatchFixture {
 protected:
  void SetUp() override { useDictionary(1300); }

  // Random tiles: empty ones, single grounds and stacks.
  std::vector<std::vector<int>> randomTiles(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<int>> tiles(count);
    for (auto& tile : tiles) {
      int layers = static_cast<int>(random() % 4);
      // With 1300 symbols the ids run from 1 to 1299; 0 is left out because it ends a tile.
      for (int i = 0; i < layers; ++i) tile.push_back(1 + static_cast<int>(random() % 1299));
    }
    return tiles;
  }

  // What the view map must hold for tiles in rows of width w at (x0, y0).
  static std::map<TilePosition, std::vector<int>> expected(const std::vector<std::vector<int>>& tiles, int w,
                                                           int x0, int y0, int floor) {
    std::map<TilePosition, std::vector<int>> out;
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Tiles come row by row: with w = 29 at (86, 190), index 30 belongs at (87, 191). A width of
      // 1 turns the list into a column.
      out[TilePosition(x0 + static_cast<int>(i) % w, y0 + static_cast<int>(i) / w, floor)] = tiles[i];
    }
    return out;
  }

  static std::map<TilePosition, std::vector<int>> idsOf(const TileMap& map) {
    std::map<TilePosition, std::vector<int>> out;
    for (const auto& [position, tile] : map) out[position] = tile.getTileIds();
    return out;
  }

  // Ids by view cell (column, row).
  static std::map<std::pair<int, int>, std::vector<int>> cellsOf(const TileMap& map) {
    std::map<std::pair<int, int>, std::vector<int>> out;
    for (const auto& [position, tile] : map) out[{tile.getX(), tile.getY()}] = tile.getTileIds();
    return out;
  }

  // Returns a copy taken under the lock, or an empty map when the screen has received none.
  TileMap lastMap() {
    std::lock_guard<std::mutex> lock(screen.mapMutex);
    return screen.maps.empty() ? TileMap{} : screen.maps.back();
  }

  // Building the message already moves the encoder's ranking, even if it is never fed.
  Bytes windowMessage(const std::vector<std::vector<int>>& tiles) { return msg(100).bytes(encoder->window(tiles)); }
};

TEST_F(MapStreamTest, FullWindowLandsAroundThePlayer) {
  auto tiles = randomTiles(29 * 21, 1);
  tiles[0].clear();  // an empty tile still is a tile
  // The 133 message behind the window is the check on length: it is understood only if the window
  // used up exactly its own bytes. 609 is 29 * 21.
  EXPECT_EQ(feed({windowMessage(tiles), msg(133).u8(9)}), Calls({"onMapReplaced(609)", "onPlayerAction(9)"}));
  // Player (100, 200, 7); half sizes 14 and 10.
  EXPECT_EQ(idsOf(lastMap()), expected(tiles, 29, 86, 190, 7));
  EXPECT_EQ(lastMap().at(TilePosition(86, 190, 7)).getX(), 0);  // tiles keep their view cell
  EXPECT_EQ(lastMap().at(TilePosition(87, 191, 7)).getY(), 1);
}

TEST_F(MapStreamTest, TheSameWindowTwiceDecodesTheSameEvenAfterOtherCodedParts) {
  auto tiles = randomTiles(29 * 21, 2);
  Bytes window = windowMessage(tiles);
  feed({window});
  auto first = cellsOf(lastMap());
  // This shift moves both the ranking and the player. The repeated window must undo the first, and
  // the second is why cells are compared instead of positions.
  feed({msg(102).bytes(encoder->tiles(randomTiles(21, 3)))});
  feed({window});
  EXPECT_EQ(cellsOf(lastMap()), first);
}

TEST_F(MapStreamTest, ShiftsDecodeTheStripAndDropTheLineThatLeft) {
  auto tiles = randomTiles(29 * 21, 4);
  feed({windowMessage(tiles)});
  struct Case {
    int opcode;
    int dx, dy;
    size_t count;
  };
  // Right, down, left and up in turn, so the player ends where he started and each shift works on
  // a view left by the one before.
  for (Case c : {Case{102, 1, 0, 21}, Case{103, 0, 1, 29}, Case{104, -1, 0, 21}, Case{101, 0, -1, 29}}) {
    SCOPED_TRACE(c.opcode);
    TilePosition before = environment.getPlayerPosition();
    auto strip = randomTiles(c.count, static_cast<uint32_t>(c.opcode));
    EXPECT_EQ(feed({msg(c.opcode).bytes(encoder->tiles(strip)), msg(133).u8(1)}),
              Calls({"onMapReplaced(" + std::to_string(c.count) + ")", "onPlayerAction(1)"}));
    TilePosition p = environment.getPlayerPosition();
    EXPECT_EQ(p, TilePosition(before.getX() + c.dx, before.getY() + c.dy, 7));
    int minX = p.getX() - 14, minY = p.getY() - 10;
    // For 102 the player goes from x = 100 to 101, the view starts at 87 and the new column is 87
    // + 28 = 115. The other edges follow in the same way.
    int stripX = c.opcode == 102 ? minX + 28 : minX;
    int stripY = c.opcode == 103 ? minY + 20 : minY;
    int w = (c.opcode == 101 || c.opcode == 103) ? 29 : 1;
    EXPECT_EQ(idsOf(lastMap()), expected(strip, w, stripX, stripY, 7));
    // The view map holds exactly the view.
    const TileMap& view = dispatcher().mapDecoder().viewTiles();
    // The size together with the bounds below proves that no cell is missing and none is left
    // over.
    EXPECT_EQ(view.size(), 29u * 21u);
    for (const auto& [position, tile] : view) {
      EXPECT_GE(position.getX(), minX);
      EXPECT_LE(position.getX(), minX + 28);
      EXPECT_GE(position.getY(), minY);
      EXPECT_LE(position.getY(), minY + 20);
    }
  }
}

TEST_F(MapStreamTest, ViewMapIsPrunedOnlyAboveTwiceTheViewArea) {
  settings.viewWidth = 5;
  settings.viewHeight = 3;
  feed({windowMessage(randomTiles(15, 5))});
  // Changes the floor without sending a window, so the 15 tiles of floor 7 are not on any line
  // that a shift erases.
  feed({msg(105).u16(100).u16(200).u8(8)});
  size_t sizes[3];
  for (size_t& size : sizes) {
    // The ids repeat, but they must be coded anew each time because the ranking has moved on.
    feed({msg(101).bytes(encoder->tiles(randomTiles(5, 6)))});
    size = dispatcher().mapDecoder().viewTiles().size();
  }
  // 15 of floor 7 stay while the map holds no more than 30.
  EXPECT_EQ(sizes[0], 20u);
  EXPECT_EQ(sizes[1], 25u);
  EXPECT_EQ(sizes[2], 30u);
  // Another floor and one more strip bring the map to 35 tiles, above the limit of 30. Pruning
  // then keeps just the five on floor 9.
  feed({msg(105).u16(100).u16(200).u8(9)});
  feed({msg(101).bytes(encoder->tiles(randomTiles(5, 7)))});
  const TileMap& view = dispatcher().mapDecoder().viewTiles();
  EXPECT_EQ(view.size(), 5u);
  for (const auto& [position, tile] : view) EXPECT_EQ(position.getFloor(), 9);
}

TEST_F(MapStreamTest, IdsAboveThirtyTwoThousandComeSignedInWindowsAndUnsignedInSingleTiles) {
  std::vector<int16_t> symbols(1300);
  for (int i = 0; i < 1300; ++i) symbols[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  symbols[1299] = static_cast<int16_t>(40000);
  // The dictionary and the encoder must come from the same generated data, and both are replaced
  // before the first message is fed.
  generated = DictionaryGenerator::generate(symbols);
  environment.dictionary = std::make_shared<TileDictionary>(generated.fileBytes);
  encoder = std::make_unique<mapgen::MapStreamEncoder>(generated);
  settings.viewWidth = 1;
  settings.viewHeight = 1;
  feed({windowMessage({{40000, 5}})});
  EXPECT_EQ(lastMap().begin()->second.getTileIds(), std::vector<int>({40000 - 65536, 5}));
  // The message carries x and y but no floor; 7 is the player's.
  EXPECT_EQ(feed({msg(116).u16(300).u16(70).bytes(encoder->tiles({{40000, 3}}))}),
            Calls({"setTileIds(300,70,7,[40000 3])"}));
  EXPECT_TRUE(dispatcher().mapDecoder().viewTiles().size() == 1);  // single tiles leave the view map alone
}

TEST_F(MapStreamTest, ATileCodedWithThousandsOfIdsKeepsTheFirstOnesAndTheStreamStaysInStep) {
  // The cap has to stay below the 20000 ids of the stack, since the expected tile is cut from its
  // start.
  constexpr size_t kCap = MapStreamDecoder::kMaxTileIds;
  std::vector<int> stack(20'000);
  for (size_t i = 0; i < stack.size(); ++i) stack[i] = 1 + static_cast<int>(i % 1299);
  const std::vector<int> kept(stack.begin(), stack.begin() + static_cast<long>(kCap));
  auto tiles = randomTiles(29 * 21, 21);
  // Index 30 is the cell at (87, 191), in the second row, so there are tiles before and after the
  // long one.
  tiles[30] = stack;
  feed({windowMessage(tiles)});
  auto decoded = idsOf(lastMap());
  auto wanted = expected(tiles, 29, 86, 190, 7);
  wanted.at(TilePosition(87, 191, 7)) = kept;
  EXPECT_EQ(decoded, wanted) << "the tiles after the long one decode as sent";
  EXPECT_EQ(idsOf(dispatcher().mapDecoder().viewTiles()), wanted);

  // Single tiles and the strips after it go on from the same ranking.
  EXPECT_EQ(feed({msg(116).u16(300).u16(70).bytes(encoder->tiles({stack})),
                  msg(116).u16(301).u16(70).bytes(encoder->tiles({{7, 8}}))})
                .back(),
            "setTileIds(301,70,7,[7 8])");
  const auto strip = randomTiles(21, 22);
  feed({msg(102).bytes(encoder->tiles(strip))});
  // The player has stepped to x = 101, which puts the new column at 101 + 14 = 115.
  EXPECT_EQ(idsOf(lastMap()), expected(strip, 1, 115, 190, 7));
}

TEST_F(MapStreamTest, LocalMapCacheFillsInAfterEveryWindowOnlyWhenSwitchedOnAndPresent) {
  // The same bytes can be fed again and again, because a window does not depend on the ranking
  // before it.
  Bytes window = windowMessage(randomTiles(29 * 21, 14));
  EXPECT_EQ(feed({window}), Calls({"onMapReplaced(609)"}));
  // The setting alone is not enough; the host must have a cache too.
  settings.localMapCache = true;
  EXPECT_EQ(feed({window}), Calls({"onMapReplaced(609)"}));
  host.mapCache = true;
  EXPECT_EQ(feed({window}), Calls({"onMapReplaced(609)", "reloadTilesAround(100,200,7)"}));
  // Also after a window that failed.
  EXPECT_EQ(feed({msg(100).u8(0xFF)}), Calls({"reloadTilesAround(100,200,7)"}));
}

TEST_F(MapStreamTest, SingleTileByViewIndex) {
  feed({windowMessage(randomTiles(29 * 21, 8))});
  // The two bytes are the column and row in the view: (5, 2) becomes (86 + 5, 190 + 2). An empty
  // tile is still reported, with no ids.
  EXPECT_EQ(feed({msg(115).u8(5).u8(2).bytes(encoder->tiles({{}})), msg(115).u8(0).u8(0).bytes(encoder->tiles({{9}}))}),
            Calls({"setTileIds(91,192,7,[])", "setTileIds(86,190,7,[9])"}));
}

TEST_F(MapStreamTest, FailedStripKeepsTheTilesDecodedBeforeIt) {
  feed({windowMessage(randomTiles(29 * 21, 9))});
  Bytes strip = encoder->tiles(randomTiles(21, 10));
  strip.resize(strip.size() / 2);
  fw::ScopedLogCapture logs;
  Calls calls = feed({msg(102).bytes(strip)});
  EXPECT_TRUE(calls.empty());  // no strip map: the listener is not called
  EXPECT_TRUE(logs.contains("GameClient", "map shift failed"));
  // More than a full view: the decoded part of the new column is in, but the column that left is
  // erased only after a whole strip.
  EXPECT_GT(dispatcher().mapDecoder().viewTiles().size(), 29u * 21u);
  // The step counts even though its strip failed.
  EXPECT_EQ(environment.getPlayerPosition(), TilePosition(101, 200, 7));
}

TEST_F(MapStreamTest, FailedWindowKeepsTheTilesDecodedBeforeIt) {
  auto tiles = randomTiles(29 * 21, 15);
  Bytes window = encoder->window(tiles);
  window.resize(window.size() / 2);
  EXPECT_TRUE(feed({msg(100).bytes(window)}).empty());
  auto kept = idsOf(dispatcher().mapDecoder().viewTiles());
  auto full = expected(tiles, 29, 86, 190, 7);
  // Five rows of 29 is a loose lower bound, as the number of tiles in half the bytes depends on
  // their codes.
  EXPECT_GT(kept.size(), 29u * 5u);
  EXPECT_LT(kept.size(), full.size());
  for (const auto& [position, ids] : kept) EXPECT_EQ(ids, full.at(position));
}

TEST_F(MapStreamTest, InitialWorldDataAdvancesTheRankingAndHandsOver) {
  Bytes symbols = encoder->tiles({{3, 4, 5}});
  MessageBytes m = msg(13).bytes(symbols).u8(2).u16(1).u16(2).u8(2).u8(1).u16(1000).outfit({1, 2, 3, 4}, {1, 2, 3, 4, 5});
  m.u8(1).u16(500);  // an enlarged look: no outfit block
  m.u8(77);          // the optional last byte
  EXPECT_EQ(feed({m}), Calls({"loading.onProgress(1)", "loading.onStatus(en:id_connection_to_game_server_preloading)"}));
  // The game screen is not shown while the message is read; that waits in the task queue until the
  // tasks run.
  EXPECT_EQ(runTasks(), Calls({"host.showGameScreen()"}));
  // The server's ranking moved on with the symbols; a strip coded after them decodes.
  auto strip = randomTiles(21, 11);
  feed({msg(102).bytes(encoder->tiles(strip))});
  EXPECT_EQ(lastMap().size(), 21u);
}

TEST_F(MapStreamTest, InitialWorldDataAgainOnTheSameConnectionKeepsTheRankingButEntersNoSecondTime) {
  feed({msg(13).bytes(encoder->tiles({{3}})).u8(0).u8(0)});
  EXPECT_EQ(runTasks(), Calls({"host.showGameScreen()"}));
  // The 133 message shows that the second 13 was read to its end, although it no longer reports
  // progress.
  EXPECT_TRUE(feed({msg(13).bytes(encoder->tiles({{4, 5}})).u8(0).u8(0).u8(0), msg(133).u8(2)}) ==
              Calls({"onPlayerAction(2)"}))
      << "read whole, no loading reports";
  EXPECT_TRUE(runTasks().empty());
  auto strip = randomTiles(21, 23);
  feed({msg(102).bytes(encoder->tiles(strip))});
  EXPECT_EQ(idsOf(lastMap()), expected(strip, 1, 115, 190, 7)) << "the symbols still moved the ranking";
  // A new connection enters again.
  dispatcher().resetForConnect();
  // A new encoder stands for the server's side of the new connection, starting from the file's
  // order.
  mapgen::MapStreamEncoder fresh(generated);
  feed({msg(13).bytes(fresh.tiles({{6}})).u8(0).u8(0)});
  EXPECT_EQ(runTasks(), Calls({"host.showGameScreen()"}));
}

TEST_F(MapStreamTest, InitialWorldDataReadsTheLastByteOnlyWhenOneIsLeft) {
  // Without the optional byte both loading reports still arrive, so its absence is not an error.
  EXPECT_EQ(feed({msg(13).bytes(encoder->tiles({{}})).u8(0).u8(0)}).size(), 2u);
}

TEST_F(MapStreamTest, FailedInitialWorldDataIsReportedToTheConnectingScreen) {
  struct Case {
    const char* name;
    std::shared_ptr<TileDictionary> dictionary;
  };
  // A missing dictionary and one with a symbol too few must look the same to the player.
  for (const Case& c : {Case{"no dictionary", nullptr},
                        Case{"1199 symbols", std::make_shared<TileDictionary>(DictionaryGenerator::generate(1199).fileBytes)}}) {
    SCOPED_TRACE(c.name);
    client->dispatcher().resetForConnect();
    environment.dictionary = c.dictionary;
    EXPECT_EQ(feed({msg(13).u8(0).u8(0).u8(0)}), Calls({"loading.onError(1,en:id_connection_to_game_server_lost)"}));
    EXPECT_TRUE(runTasks().empty());  // no hand-over
  }
}

TEST_F(MapStreamTest, ReconnectStartsFromTheFileRanking) {
  // The old connection's symbols moved the terminator to rank 1.
  feed({msg(13).bytes(encoder->tiles({{1, 2}})).u8(0).u8(0)});
  runTasks();
  // Connect without a disconnect: the server starts over from the file too.
  dispatcher().resetForConnect();
  mapgen::MapStreamEncoder fresh(generated);
  // The two calls are the loading reports, so the symbol list was decoded from the file's order.
  EXPECT_EQ(feed({msg(13).bytes(fresh.tiles({{11, 12}})).u8(0).u8(0)}).size(), 2u);
  auto strip = randomTiles(21, 12);
  feed({msg(102).bytes(fresh.tiles(strip))});
  auto map = idsOf(lastMap());
  ASSERT_EQ(map.size(), 21u);
  EXPECT_EQ(map, expected(strip, 1, 101 - 14 + 28, 190, 7));
}

TEST_F(MapStreamTest, DisconnectEmptiesTheViewAndForgetsTheDictionary) {
  feed({windowMessage(randomTiles(29 * 21, 13))});
  ASSERT_NE(dispatcher().mapDecoder().heldDictionary(), nullptr);
  client->disconnect();
  EXPECT_TRUE(dispatcher().mapDecoder().viewTiles().empty());
  EXPECT_EQ(dispatcher().mapDecoder().heldDictionary(), nullptr);
  // The test holds the same dictionary object as the decoder did, which lets it see the ranking
  // restored after the release.
  EXPECT_EQ(environment.dictionary->symbolAt(0), 0);  // reset to the file's order
}

TEST_F(MapStreamTest, BitsAreTakenFromBitZeroUpAndLeftoversAreSkipped) {
  settings.viewWidth = 1;
  settings.viewHeight = 1;
  // Hand-made: the code of rank 0 (the terminator) is generated[0]; pad with ones.
  const std::vector<uint8_t>& code = generated.codes[0];
  // A shorter code leaves at least one padding bit in the byte, without which nothing would be
  // left to skip.
  ASSERT_LT(code.size(), 8u);
  uint8_t byte = 0xFF;
  for (size_t i = 0; i < code.size(); ++i) {
    // Clears bit i where the code has a 0. A code of 0, 1 would give 0xFE: bit 0 is read first,
    // and the ones above the code are padding.
    if (!code[i]) byte = static_cast<uint8_t>(byte & ~(1u << i));
  }
  // The 133 message is read correctly only if the padding bits were dropped at the end of the
  // window.
  EXPECT_EQ(feed({msg(100).u8(byte), msg(133).u8(3)}), Calls({"onMapReplaced(1)", "onPlayerAction(3)"}));
  EXPECT_TRUE(lastMap().begin()->second.getTileIds().empty());
}

}  // namespace
}  // namespace velmar::dispatchtest
