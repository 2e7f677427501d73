/*
 * Walks a player through a small ASCII map and checks the responder's bytes by decoding them as
 * the client would. The full window is decoded first, because later replies are applied to that
 * same decoder as shifts. After an accepted step, the decoded view must match the map around the
 * new position; a refused step must repeat the position message.
 */
#include <gtest/gtest.h>

#include "assets/TileDictionary.h"
#include "mapgen/DictionaryGenerator.h"
#include "net/map/MapStreamDecoder.h"
#include "net/wire/PacketReader.h"
#include "worldmap/StepResponder.h"

namespace velmar {
namespace {

// The responder's answers read back with the client's own decoder: the
// view it streams is the ASCII map, step after step.
TEST(StepResponder, StreamsTheMapAsThePlayerWalksAndRefusesWalls) {
  static const mapgen::GeneratedDictionary generated = mapgen::DictionaryGenerator::generate(1400);
  test::AsciiWorld world = test::AsciiMapBuilder({
                                                     "#########",
                                                     "#...U...#",
                                                     "#.@.M.F.#",
                                                     "#...#...#",
                                                     "#########",
                                                 })
                               .build();
  test::StepResponder steps(generated, world, world.at('@'), 5, 3);
  auto dictionary = std::make_shared<TileDictionary>(generated.fileBytes);
  MapStreamDecoder decoder([&] { return dictionary; });
  ViewGeometry view{5, 3, world.at('@')};

  auto expectView = [&](const TilePosition& player) {
    auto ids = world.tileIds();
    TileMap seen = decoder.viewTiles();
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 5; ++col) {
        // The player stands in the middle of the 5 by 3 view, so at (102, 102) it spans x 100 to
        // 104 and y 101 to 103.
        TilePosition p(player.getX() - 2 + col, player.getY() - 1 + row, 7);
        auto found = seen.find(p);
        ASSERT_NE(found, seen.end()) << p.getX() << "," << p.getY();
        std::vector<int32_t> got = found->second.getTileIds();
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), ids.count(p) ? ids[p] : std::vector<int>{});
      }
    }
  };

  std::vector<uint8_t> position = steps.positionMessage();
  // Each coordinate is sent low byte first after the leading 105: 102, 0 is 102.
  EXPECT_EQ(position, (std::vector<uint8_t>{105, 102, 0, 102, 0, 7}));
  std::vector<uint8_t> window = steps.windowMessage();
  ASSERT_EQ(window[0], 100);
  std::vector<uint8_t> windowBody(window.begin() + 1, window.end());  // the reader keeps a view
  PacketReader windowReader(windowBody);
  decoder.decodeWindow(windowReader, view);
  expectView(view.player);

  // An accepted step answers with its direction plus one, a refused one with 105. From (102, 102)
  // the first step right reaches (103, 102); the second meets the monster at (104, 102) and is
  // refused.
  struct Step {
    int direction;
    int reply;
  } script[] = {{101, 102}, {101, 105}, {100, 101}, {101, 102}, {101, 102}, {102, 103},
                {103, 105}, {101, 102}, {100, 101}, {100, 105}, {103, 104}};
  for (const Step& s : script) {
    SCOPED_TRACE(s.direction);
    std::vector<uint8_t> reply = steps.answerStep(s.direction);
    ASSERT_EQ(reply[0], s.reply);
    if (s.reply == 105) {
      EXPECT_EQ(reply, steps.positionMessage());
      continue;
    }
    // The view has to be centred on the new position before the shift is decoded against it.
    view.player = steps.player();
    std::vector<uint8_t> body(reply.begin() + 1, reply.end());
    PacketReader reader(body);
    decoder.applyMapShift(reader, s.reply, view);
    expectView(view.player);
  }
  // Refused: the monster twice, the outer wall once.
  EXPECT_EQ(steps.player(), TilePosition(105, 101, 7));
  EXPECT_EQ(steps.steps().size(), std::size(script));
  EXPECT_EQ(steps.refusedCount(), 3u);
}

}  // namespace
}  // namespace velmar
