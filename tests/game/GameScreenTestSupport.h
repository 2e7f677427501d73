#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MapAnimationLookup.h"
#include "OfflineClientFixture.h"
#include "RecordingGameUi.h"
#include "RecordingScreenRequests.h"
#include "ToolkitTestSupport.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreen.h"
#include "net/menus/GameMenuBuilder.h"
#include "net/menus/GameMenuPresenter.h"
#include "net/menus/GameMenuSpec.h"
#include "render/PlayerAvatar.h"
#include "world/Creature.h"
#include "world/WorldState.h"

namespace velmar::gametest {

// Where the screen went when it was left.
class RecordingLeaveHost : public GameLeaveHost {
 public:
  void showMainMenu() override { ++mainMenus; }
  bool reportOnConnectingScreen(const std::string& text) override {
    if (!connectingScreen) return false;
    reports.push_back(text);
    return true;
  }
  int mainMenus = 0;
  bool connectingScreen = false;
  std::vector<std::string> reports;
};

// Keeps every menu shown; a test runs its footer or close actions itself.
class RecordingMenus : public GameMenuPresenter {
 public:
  GameMenuBuilder newBuilder() override { return GameMenuBuilder(nullptr); }
  void show(std::shared_ptr<const GameMenuSpec> spec) override { shown.push_back(std::move(spec)); }
  void dismiss() override { ++dismissed; }
  std::string getInputText() override { return ""; }
  int getSelectedRowId() override { return -1; }
  std::vector<std::shared_ptr<const GameMenuSpec>> shown;
  int dismissed = 0;
};

// A game screen on a headless application with a recording HUD, menus and
// requests, a manual clock, and a game client that never connects.
class GameScreenTest : public ::testing::Test, public test::OfflineClientFixture {
 protected:
  explicit GameScreenTest(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1280,
                          int height = 720)
      : OfflineClientFixture(type, width, height) {}

  void SetUp() override { settings.setPlayerPosition(100, 100, 7); }
  void TearDown() override {
    if (screen) screen->dispose();
    screen.reset();
  }

  GameScreen& make() {
    GameScreenOptions options;
    options.requests = &requests;
    options.hud = [this](GameHudContext&) {
      auto recording = std::make_unique<test::RecordingGameUi>();
      hud = recording.get();
      return recording;
    };
    options.menus = [this](fw::Stage&) {
      auto recording = std::make_unique<RecordingMenus>();
      menus = recording.get();
      return recording;
    };
    options.batch = batch;
    options.animations = &clips;
    options.spriteFlags = spriteFlags;
    screen = GameScreen::create(leave, client, settings, options);
    return *screen;
  }

  // Runs the calls on a thread of their own, as the connection's reader
  // would, then one frame.
  void fromReader(const std::function<void()>& calls) {
    std::thread reader(calls);
    reader.join();
    app.frame();
  }

  // A creature appeared on the view cell (column, row) of a 29 x 21 view.
  void appear(int id, int column, int row, const std::string& name = "Orc", int lookType = 128) {
    screen->onCreatureAppeared(id, row * 29 + column, 2, name, 2, lookType, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  }

  Creature* creature(int id) { return screen->world().findCreature(id); }

  test::ToolkitAssets assets;
  test::RecordingScreenRequests requests;
  test::MapAnimationLookup clips;
  RecordingLeaveHost leave;
  std::shared_ptr<GameScreen> screen;
  test::RecordingGameUi* hud = nullptr;
  RecordingMenus* menus = nullptr;
  // The walking rules' sprite flags; null: the catalogue.
  const SpriteFlagLookup* spriteFlags = nullptr;
};

}  // namespace velmar::gametest
