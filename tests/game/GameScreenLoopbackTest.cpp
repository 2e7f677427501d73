/*
 * Runs a real game connection against the fake server through whole visits to the world: entering,
 * map and creature messages, a server menu, the walk keys and the lost connection. enterWorld()
 * connects and waits for the screen; after that the tests send payloads and call waitFor, which
 * runs frames until the effect shows. Reading the world without such a wait would race with
 * messages still on their way. Screens are tracked by weak pointers, so one that is kept alive too
 * long shows up.
 */
#include "GameScreenLoopback.h"

#include <gtest/gtest.h>

namespace velmar::gametest {
namespace {

TEST_F(GameScreenLoopback, FromTheHandOverToTheLostConnection) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->waitForOpcode(14));
  GameScreen* screen = game.current();
  EXPECT_EQ(client->worldListener(), screen);

  auto tiles = window(3);
  connection->send(mapgen::payloadOf({msg(100).bytes(encoder->window(tiles))}));
  ASSERT_TRUE(waitFor([&] { return screen->world().tileMap().size() == 29u * 21u; }));
  for (size_t i = 0; i < tiles.size(); ++i) {
    // The window is 29 x 21 tiles around the player at (100, 100), so its corner is (86, 90).
    // Index 30 is column 1, row 1: tile (87, 91) with id (210 + 3) % 1300 + 1 = 214.
    TilePosition p(86 + static_cast<int>(i % 29), 90 + static_cast<int>(i / 29), 7);
    ASSERT_EQ(screen->world().tileMap().at(p).getTileIds(), tiles[i]) << i;
  }

  // A creature one tile right of the player, then a step up. Each message
  // reaches the screen as its own task, so a frame may fall between them.
  connection->send(mapgen::payloadOf({creatureAppears(8, 15, 10), msg(121).u8(8)}));
  // Column 15, row 10 of the window is (101, 100). During the step the creature keeps that
  // position, and stepDestinations holds the target (101, 99).
  ASSERT_TRUE(waitFor([&] { return screen->world().stepDestinations().count(8) == 1; }));
  Creature* orc = screen->world().findCreature(8);
  EXPECT_TRUE(orc->isWalking());
  EXPECT_EQ(orc->getPosition(), TilePosition(101, 100, 7));
  EXPECT_EQ(screen->world().stepDestinations().at(8), TilePosition(101, 99, 7));

  std::weak_ptr<GameScreen> weak = game.screens.back();
  connection->close();
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  // The screen may outlive the switch to the main menu for a few frames, so its end needs a wait
  // of its own.
  ASSERT_TRUE(waitFor([&] { return weak.expired(); }));
  EXPECT_EQ(client->worldListener(), nullptr);
  EXPECT_EQ(client->disconnectListener(), nullptr);
}

TEST_F(GameScreenLoopback, AServerMenuOnTheScreensStageAnswersAClick) {
  namespace menu = dispatchtest::servermenu;
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  GameScreen* screen = game.current();
  connection->send(mapgen::payloadOf({menu::begin(42, "Shop"), menu::body({{7, 1, 5, 0, {}, "Sword"}}),
                                      menu::footer({{5, '5', false, "Buy"}})}));
  ASSERT_TRUE(waitFor([] { return GameMenuOverlay::isOpen(); }));
  EXPECT_EQ(GameMenuOverlay::stage, &screen->getStage());
  for (int i = 0; i < 30; ++i) app.frame();  // slid in
  fw::Actor* buy = touchableWithText(GameMenuOverlay::panel.get(), "Buy");
  ASSERT_NE(buy, nullptr);
  // Touches are given in screen pixels, so the button's centre goes from its own coordinates to
  // the stage's and then to the screen's.
  fw::Vector2 at = buy->localToStageCoordinates(fw::Vector2(buy->getWidth() / 2, buy->getHeight() / 2));
  fw::Vector2 pixel = screen->getStage().stageToScreenCoordinates(at);
  screen->getStage().touchDown(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
  screen->getStage().touchUp(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
  auto answer = connection->waitForOpcode(70);
  ASSERT_TRUE(answer);
  PacketReader reader(answer->payload.data(), answer->payload.size());
  EXPECT_EQ(reader.readU8(), 70);
  EXPECT_EQ(reader.readU16(), 42);
  reader.readU16();
  reader.readU8();
  EXPECT_EQ(reader.readU8(), 5);
}

TEST_F(GameScreenLoopback, AGameMenuOnScreenHoldsTheWalkKeys) {
  namespace menu = dispatchtest::servermenu;
  constexpr int kW = 51;
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  connection->send(mapgen::payloadOf({msg(100).bytes(encoder->window(window(0)))}));
  connection->send(mapgen::payloadOf({menu::begin(42, "Shop"), menu::body({{7, 1, 5, 0, {}, "Sword"}}),
                                      menu::footer({{5, '5', false, "Buy"}})}));
  ASSERT_TRUE(waitFor([] { return GameMenuOverlay::isShowing(); }));
  app->getInput().keyDown(kW);
  for (int i = 0; i < 20; ++i) app.frame();
  app->getInput().keyUp(kW);
  // From the client, opcode 100 is a step; the message 100 sent by the server above is the map
  // window. The key was held for 20 frames and must not have caused one.
  for (const auto& frame : connection->frames()) EXPECT_NE(frame.opcode(), 100);

  GameMenuOverlay::dismiss();
  ASSERT_TRUE(waitFor([] { return !GameMenuOverlay::isShowing(); }));
  app->getInput().keyDown(kW);
  EXPECT_TRUE(waitFor([&] {
    for (const auto& frame : connection->frames()) {
      if (frame.opcode() == 100) return true;
    }
    return false;
  }));
  app->getInput().keyUp(kW);
}

TEST_F(GameScreenLoopback, TwentyVisitsLeaveNothingBehind) {
  for (int visit = 0; visit < 20; ++visit) {
    auto connection = enterWorld();
    ASSERT_NE(connection, nullptr) << visit;
    // Messages still arriving while the connection ends.
    connection->send(mapgen::payloadOf({msg(100).bytes(encoder->window(window(visit))), creatureAppears(5, 3, 4),
                                        msg(122).u8(5), msg(151).u16(40)}));
    connection->close();
    ASSERT_TRUE(waitFor([&] { return game.mainMenus == visit + 1; })) << visit;
  }
  // The list holds the screens weakly, so this waits until the last owner of each has let go; one
  // forgotten reference would keep it false.
  ASSERT_TRUE(waitFor([&] {
    for (const auto& screen : game.screens) {
      if (!screen.expired()) return false;
    }
    return true;
  }));
  EXPECT_EQ(game.screens.size(), 20u);
  EXPECT_EQ(client->worldListener(), nullptr);
  EXPECT_EQ(client->playerListener(), nullptr);
  EXPECT_EQ(client->inventoryListener(), nullptr);
  EXPECT_EQ(client->effectListener(), nullptr);
  EXPECT_EQ(client->disconnectListener(), nullptr);
  for (int i = 0; i < 3; ++i) app.frame();
}

}  // namespace
}  // namespace velmar::gametest
