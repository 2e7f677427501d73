#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../net/game/GameClientTestSupport.h"
#include "../../net/login/LoginTestSupport.h"
#include "AccountBook.h"
#include "LocalWorld.h"
#include "assets/TileDictionary.h"
#include "core/ClientUtils.h"
#include "net/dispatch/DefaultDispatchEnvironment.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/game/GameClient.h"

namespace velmar::localworld {

// The map dictionary the login downloaded, as the catalogue would hand it over.
class DownloadedDictionary : public DefaultDispatchEnvironment {
 public:
  explicit DownloadedDictionary(test::TestApplication& app) : app_(app) {}
  std::shared_ptr<TileDictionary> catalogueDictionary() override {
    return TileDictionary::load(app_->getFiles().local("VELMAR"), app_->getFiles());
  }

 private:
  test::TestApplication& app_;
};

class CountingWorld : public nettest::RecordingWorld {
 public:
  void onCreatureSpeech(int id, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    speech.emplace_back(id, text);
  }
  void onCreatureAppeared(int id, int, int, const std::string& name, int, int, int, int, int, int, int, int, int,
                          int, int, int, int, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    appeared.emplace_back(id, name);
  }
  void onCreatureStep(int id, int direction) override {
    std::lock_guard<std::mutex> lock(mutex);
    steps.emplace_back(id, direction);
    ++creatureSteps;
  }
  void onTileEffect(int index, int effect) override {
    std::lock_guard<std::mutex> lock(mutex);
    tileEffects.emplace_back(index, effect);
  }
  void onCreatureAura(int id, int aura) override {
    std::lock_guard<std::mutex> lock(mutex);
    auras.emplace_back(id, aura);
  }
  void onPlayerOutfitChanged(int, int look, int hair, int skin, int body, int misc, int c1, int c2, int c3, int c4,
                             int c5) override {
    std::lock_guard<std::mutex> lock(mutex);
    outfits.push_back({look, hair, skin, body, misc, c1, c2, c3, c4, c5});
  }
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> speech;
  std::vector<std::pair<int, std::string>> appeared;
  std::vector<std::vector<int>> outfits;
  std::vector<std::pair<int, int>> tileEffects;  // view index, effect
  std::vector<std::pair<int, int>> auras;        // creature, aura
  std::vector<std::pair<int, int>> steps;        // creature, direction (1 right, 3 left)
  std::atomic<int> creatureSteps{0};
};

class LocalWorldTest : public logintest::LoginFixture {
 protected:
  test::TempDir worldFolder;
  std::unique_ptr<LocalWorld> world;
  test::TestGameSettings gameSettings;
  nettest::RecordingHost gameHost;
  CountingWorld worldEvents;
  std::unique_ptr<DownloadedDictionary> environment;
  std::unique_ptr<GameClient> game;
  // Runs once the game client exists, before it connects.
  std::function<void(GameClient&)> onGameCreated;

  void SetUp() override {
    LoginFixture::SetUp();
    startWorld();
  }
  void TearDown() override {
    closeConnections();
    game.reset();  // no frame runs after this, so no posted task reaches it
    LoginFixture::TearDown();
    world.reset();
  }

  // Both clients live as long as the test, as they live as long as the
  // program: the connections close, the objects stay.
  void closeConnections() {
    if (game) game->disconnect();
    if (client) client->closeSilently();
    for (int i = 0; i < 3; ++i) app.frame();
  }

  void startWorld() {
    world.reset();
    LocalWorldOptions options;
    options.folder = worldFolder.path();
    world = std::make_unique<LocalWorld>(options);
  }

  LoginConfig worldConfig() {
    LoginConfig c;
    c.secrets = LocalWorld::secrets();
    return c;
  }

  // The login road of an existing character, up to the game server's answer.
  void signIn(const std::string& name, const std::string& password) {
    if (!client) {
      client = std::make_unique<LoginClient>(settings, host, worldConfig());
      client->setProgressListener(&listener);
      NetConfig net;
      net.secrets = LocalWorld::secrets();
      game = std::make_unique<GameClient>(gameSettings, gameHost, client.get(), net);
      environment = std::make_unique<DownloadedDictionary>(app);
      game->dispatcher().setEnvironment(environment.get());
      game->setWorldEventListener(&worldEvents);
      client->setGameClient(game.get());
      if (onGameCreated) onGameCreated(*game);
    }
    gameSettings.characterName = name;
    gameSettings.password = ClientUtils::scramble(password);
    listener.onMotd = [&](int, const std::string&) { client->continueAfterMessage(); };
    client->connect("127.0.0.1", world->loginPort(), 5000);
    settings.setCreatingCharacter(false);
    client->sendLogin(settings.getProtocolVersion(), settings.getLanguage(), settings.getClientName(),
                      settings.getClientRevision());
    client->sendWorldChoice(settings.getTileSize(), 1);
  }

  // Frames run until the condition holds; generous, since a first login
  // generates and downloads packs on a machine that may be busy.
  bool inFrames(const std::function<bool()>& condition) {
    return test::eventually(
        [&] {
          app.frame();
          return condition();
        },
        30000);
  }
  bool waitForWorldReloads(size_t n) {
    return inFrames([&] { return host.reloads().size() >= n; });
  }
  bool waitForOpcode(int opcode) {
    return inFrames([&] {
      auto ops = world->receivedGameOpcodes();
      return std::find(ops.begin(), ops.end(), opcode) != ops.end();
    });
  }

  struct Step {
    int direction;
    int x;  // where the player stands after it
    int y;
  };
  // Sends the steps one at a time, each answered (taken or refused) before the next.
  void walk(const std::vector<Step>& steps) {
    const int floor = world->map().floor();
    int sent = 0;
    for (const Step& s : steps) {
      game->sendStep(s.direction);
      ++sent;
      const TilePosition expected(s.x, s.y, floor);
      ASSERT_TRUE(inFrames([&] {
        auto ops = world->receivedGameOpcodes();
        return std::count_if(ops.begin(), ops.end(), [](int op) { return op >= 100 && op <= 103; }) == sent &&
               environment->getPlayerPosition() == expected;
      })) << "step " << sent << " ends at " << environment->getPlayerPosition().getX() << ","
          << environment->getPlayerPosition().getY();
    }
  }
};

}  // namespace velmar::localworld
