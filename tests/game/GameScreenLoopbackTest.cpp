#include <chrono>

#include "FakeGameServer.h"
#include "ServerMenuMessages.h"
#include "RecordingGameUi.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "assets/TileDictionary.h"
#include "core/ClientSettings.h"
#include "framework/core/Game.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "framework/scene/Stage.h"
#include "net/ClientUiPort.h"
#include "net/PacketReader.h"
#include "ui/GameMenuOverlay.h"
#include "framework/graphics/RecordingBatch.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreen.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/ClientDispatchEnvironment.h"
#include "net/ClientSettingsGameView.h"
#include "net/GameClient.h"
#include "net/GameClientHost.h"
#include "net/GameMessageDispatcher.h"
#include "world/Creature.h"
#include "world/WorldState.h"
#include "worldmap/MemorySpriteFlags.h"

#include <gtest/gtest.h>

namespace velmar::gametest {
namespace {

using Bytes = std::vector<uint8_t>;

mapgen::MessageBytes msg(int opcode) {
  mapgen::MessageBytes m;
  m.u8(opcode);
  return m;
}

// The part of the client around the game screen: it shows the screen the
// connection asks for and counts the trips back to the main menu.
class LoopbackGame : public fw::Game, public GameLeaveHost, public GameClientHost {
 public:
  LoopbackGame(ClientSettings& settings, GameScreenOptions options) : settings_(settings), options_(options) {}

  void create() override {}
  void showGameScreen(GameClient& client) override {
    auto screen = GameScreen::create(*this, client, settings_, options_);
    screens.push_back(screen);
    setScreen(screen);
  }
  void showMainMenu() override {
    ++mainMenus;
    setScreen(std::make_shared<fw::ScreenAdapter>());
  }
  bool reportOnConnectingScreen(const std::string&) override { return false; }

  GameScreen* current() { return dynamic_cast<GameScreen*>(getScreen()); }

  std::vector<std::weak_ptr<GameScreen>> screens;
  int mainMenus = 0;

 private:
  ClientSettings& settings_;
  GameScreenOptions options_;
};

// Server windows reach the game screen that is current.
class CurrentScreenUi : public ClientUiPort {
 public:
  explicit CurrentScreenUi(LoopbackGame& game) : game_(game) {}
  GameScreenPort* currentGameScreen() override { return game_.current(); }
  bool showNoticeOnCurrentScreen(const std::string&) override { return false; }
  bool showNameProposals(const std::vector<std::string>&) override { return false; }
  void playMusic(int) override {}
  void playSound(int) override {}
  void playEventStream(const std::string&) override {}

 private:
  LoopbackGame& game_;
};

// The touchable actor holding a label with that text, inside the actor.
fw::Actor* touchableWithText(fw::Actor* actor, const std::string& text) {
  if (auto* label = dynamic_cast<fw::Label*>(actor); label != nullptr && label->getText() == text) {
    for (fw::Actor* a = label->getParent(); a != nullptr; a = a->getParent()) {
      if (a->isTouchable() && !a->getListeners().empty()) return a;
    }
  }
  if (auto* group = dynamic_cast<fw::Group*>(actor)) {
    for (const auto& child : group->getChildren()) {
      if (fw::Actor* found = touchableWithText(child.get(), text)) return found;
    }
  }
  return nullptr;
}

class GameScreenLoopback : public ::testing::Test {
 protected:
  GameScreenLoopback() {
    settings.setPlayerPosition(100, 100, 7);
    settings.setCharacterName("Tester");
    NetConfig config;
    config.secrets = test::FakeGameServerOptions::testSecrets();
    client = std::make_unique<GameClient>(gameView, game, nullptr, config);
    client->dispatcher().setEnvironment(&environment);
    client->dispatcher().setUi(&ui);
  }
  ~GameScreenLoopback() override {
    // Screens refer to the connection: they go first.
    game.setScreen(nullptr);
    game.dispose();
    client.reset();
    GameMenuOverlay::dismiss();
  }

  static GameScreenOptions optionsFor(std::shared_ptr<fw::Batch> batch, test::RecordingGameUi** hud,
                                      const SpriteFlagLookup* flags) {
    GameScreenOptions options;
    options.spriteFlags = flags;
    options.batch = std::move(batch);
    options.hud = [hud](GameHudContext&) {
      auto recording = std::make_unique<test::RecordingGameUi>();
      *hud = recording.get();
      return recording;
    };
    return options;
  }

  // Frames until the condition holds.
  bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      app.frame();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }

  std::shared_ptr<test::FakeGameConnection> enterWorld() {
    client->connect(server.host(), server.port());
    auto connection = server.waitForConnection();
    if (!connection || !waitFor([&] { return connection->clientEnciphers(); })) return nullptr;
    encoder = std::make_unique<mapgen::MapStreamEncoder>(generated);
    const size_t before = game.screens.size();
    connection->send(mapgen::payloadOf({msg(13).bytes(encoder->tiles({{1, 2, 3}})).u8(0).u8(0).u8(0)}));
    if (!waitFor([&] { return game.screens.size() == before + 1 && game.current() != nullptr; })) return nullptr;
    return connection;
  }

  std::vector<std::vector<int>> window(int seed) const {
    std::vector<std::vector<int>> tiles(29 * 21);
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = {static_cast<int>((i * 7 + seed) % 1300) + 1};
    return tiles;
  }

  Bytes creatureAppears(int id, int column, int row) const {
    return msg(127).u8(id).u8(column).u8(row).u8(2).text("Orc").u8(2).u8(0).u16(128).outfit({1, 2, 3, 4},
                                                                                            {1, 2, 3, 4, 5})
        .u16(7).u8(0);
  }

  ClientSettings settings{ClientConfig()};
  ClientSettingsGameView gameView{settings};
  mapgen::GeneratedDictionary generated = mapgen::DictionaryGenerator::generate(1400);
  std::shared_ptr<TileDictionary> dictionary = std::make_shared<TileDictionary>(generated.fileBytes);
  ClientDispatchEnvironment environment{settings, [this] { return dictionary; }};
  test::RecordingGameUi* hud = nullptr;
  // Every sprite of the generated catalogue plain walkable ground.
  test::MemorySpriteFlags groundFlags = [] {
    test::MemorySpriteFlags flags;
    for (int32_t id = 0; id <= 5000; ++id) flags.define(id);
    return flags;
  }();
  LoopbackGame game{settings, optionsFor(std::make_shared<fw::RecordingBatch>(8000), &hud, &groundFlags)};
  // A window of 1440 x 900 makes the desktop view 29 x 21 tiles.
  test::TestApplication app{game, fw::ApplicationType::Desktop, 1440, 900};
  test::ToolkitAssets assets;
  CurrentScreenUi ui{game};
  test::FakeGameServer server;
  std::unique_ptr<mapgen::MapStreamEncoder> encoder;
  std::unique_ptr<GameClient> client;
};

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
    TilePosition p(86 + static_cast<int>(i % 29), 90 + static_cast<int>(i / 29), 7);
    ASSERT_EQ(screen->world().tileMap().at(p).getTileIds(), tiles[i]) << i;
  }

  // A creature one tile right of the player, then a step up.
  connection->send(mapgen::payloadOf({creatureAppears(8, 15, 10), msg(121).u8(8)}));
  ASSERT_TRUE(waitFor([&] { return screen->world().findCreature(8) != nullptr; }));
  Creature* orc = screen->world().findCreature(8);
  EXPECT_TRUE(orc->isWalking());
  EXPECT_EQ(orc->getPosition(), TilePosition(101, 100, 7));
  EXPECT_EQ(screen->world().stepDestinations().at(8), TilePosition(101, 99, 7));

  std::weak_ptr<GameScreen> weak = game.screens.back();
  connection->close();
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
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
