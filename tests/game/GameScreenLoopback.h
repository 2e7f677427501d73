#pragma once

// A game screen over a real game connection to the fake game server: the
// client around it, the server windows reaching the current screen, and
// the fixture that enters the world.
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
#include "net/windows/ClientUiPort.h"
#include "net/wire/PacketReader.h"
#include "ui/GameMenuOverlay.h"
#include "framework/graphics/RecordingBatch.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreen.h"
#include "hud/frame/HudHost.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/dispatch/ClientDispatchEnvironment.h"
#include "net/game/ClientSettingsGameView.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "world/Creature.h"
#include "world/WorldState.h"
#include "worldmap/MemorySpriteFlags.h"
#include "worldmap/StepResponder.h"
#include "render/PlayerAvatar.h"
#include <gtest/gtest.h>

namespace velmar::gametest {
using Bytes = std::vector<uint8_t>;

inline mapgen::MessageBytes msg(int opcode) {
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

// The real HUD's host: it sends the player where the client game would.
class LoopbackHudHost : public HudHost {
 public:
  explicit LoopbackHudHost(LoopbackGame& game) : game_(game) {}
  void showMainMenu() override { game_.showMainMenu(); }
  void resizeCurrentScreen() override {}

 private:
  LoopbackGame& game_;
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
inline fw::Actor* touchableWithText(fw::Actor* actor, const std::string& text) {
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
  // A window of 1440 x 900 makes the desktop view 29 x 21 tiles; a test
  // may ask for another application type and size, and for no recording
  // batch (a null one: the screen draws with GL).
  GameScreenLoopback(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1440, int height = 900,
                     std::shared_ptr<fw::Batch> batch = std::make_shared<fw::RecordingBatch>(8000))
      : game(settings, optionsFor(std::move(batch), &groundFlags)), appType_(type), appWidth_(width),
        appHeight_(height) {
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

  GameScreenOptions optionsFor(std::shared_ptr<fw::Batch> batch, const SpriteFlagLookup* flags) {
    GameScreenOptions options;
    options.spriteFlags = flags;
    options.batch = std::move(batch);
    options.hud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      if (realHud) return realHud(context);
      auto recording = std::make_unique<test::RecordingGameUi>();
      hud = recording.get();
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

  std::shared_ptr<test::FakeGameConnection> enterWorld() { return enterWorld(server, {{1, 2, 3}}); }
  // On another server; the initial data carries the tile list (the map
  // stream's ranking goes on from it).
  std::shared_ptr<test::FakeGameConnection> enterWorld(test::FakeGameServer& on,
                                                       const std::vector<std::vector<int>>& initialTiles) {
    client->connect(on.host(), on.port());
    auto connection = on.waitForConnection();
    if (!connection || !waitFor([&] { return connection->clientEnciphers(); })) return nullptr;
    encoder = std::make_unique<mapgen::MapStreamEncoder>(generated);
    const size_t before = game.screens.size();
    connection->send(mapgen::payloadOf({msg(13).bytes(encoder->tiles(initialTiles)).u8(0).u8(0).u8(0)}));
    if (!waitFor([&] { return game.screens.size() == before + 1 && game.current() != nullptr; })) return nullptr;
    return connection;
  }

  // Enters the world of a step responder's server and sends the step
  // duration, the player's position and the whole view window; true once
  // they are taken in and ready() holds too. The connection is set before
  // ready() is first asked.
  bool enterRespondersWorld(test::FakeGameServer& on, test::StepResponder& responder, int stepMillis,
                            std::shared_ptr<test::FakeGameConnection>& connection,
                            const std::function<bool()>& ready) {
    connection = enterWorld(on, {{}});
    if (!connection) return false;
    GameScreen* screen = game.current();
    // The figure counts as dressed: no retries asking for the character
    // information, whose request (31) marks a refusal taken in.
    screen->world().player().outfitReceived = true;
    connection->send(mapgen::payloadOf({msg(1).u16(stepMillis)}));
    connection->send(responder.positionMessage());
    connection->send(responder.windowMessage());
    const TilePosition start = responder.player();
    return waitFor([&] {
      auto found = screen->world().tileMap().find(start);
      return screen->avatar().getStepDuration() == stepMillis && found != screen->world().tileMap().end() &&
             !found->second.getTileIds().empty() && ready();
    });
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
  // A test that wants the real HUD sets this before entering the world.
  GameHudFactory realHud;
  LoopbackGame game;
  fw::ApplicationType appType_;
  int appWidth_;
  int appHeight_;
  test::TestApplication app{game, appType_, appWidth_, appHeight_};
  test::ToolkitAssets assets;
  CurrentScreenUi ui{game};
  test::FakeGameServer server;
  std::unique_ptr<mapgen::MapStreamEncoder> encoder;
  std::unique_ptr<GameClient> client;
};

}  // namespace velmar::gametest
