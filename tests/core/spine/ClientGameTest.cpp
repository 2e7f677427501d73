/*
 * Drives the game object through start, frames and dispose inside a headless test application, and
 * races the getters of its services. Most start-up tests replace single steps with lambdas that
 * record or throw, hand them to the game's constructor, start the application and compare what was
 * recorded. Steps left unset still allow a start, which is why most tests fill in only the ones
 * they look at. The recorded vectors and flags are captured by reference, so they are declared
 * ahead of the game that calls the lambdas. The service tests check that concurrent first calls
 * agree on one client of each kind.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "app/ClientGame.h"
#include "app/ClientServices.h"
#include "core/ClientSettings.h"
#include "framework/core/Log.h"

namespace {

using velmar::ClientGame;

// Numbers its failures, so two frames give the texts "render failed 1" and "render failed 2" and a
// test can tell a second failure from a repeated report of the first.
class ThrowingScreen : public fw::ScreenAdapter {
 public:
  void render(float) override {
    ++renders;
    throw std::runtime_error("render failed " + std::to_string(renders));
  }
  int renders = 0;
};

// Each step adds its own word to one list, so a single comparison catches a missing, doubled or
// misplaced step. The asset preparation is expected even before the crash reporter, and the
// pending task last, after the first screen has been made.
TEST(ClientGame, CreateRunsTheStartUpStepsInOrder) {
  std::vector<std::string> order;
  ClientGame::StartupSteps steps;
  steps.installCrashReporter = [&](ClientGame&) { order.push_back("crash"); };
  steps.loadSettings = [&](velmar::ClientSettings&) { order.push_back("settings"); };
  steps.logGlLimits = [&] { order.push_back("gl"); };
  steps.prepareUiAssets = [&] { order.push_back("prepare"); };
  steps.loadUiAssets = [&](velmar::ClientSettings&) { order.push_back("assets"); };
  steps.makeFirstScreen = [&](ClientGame&) {
    order.push_back("screen");
    return std::make_shared<fw::ScreenAdapter>();
  };
  ClientGame game(steps);
  game.setPendingTask([&] { order.push_back("pending"); });
  velmar::test::TestApplication app(game);
  app->start();
  EXPECT_EQ(order,
            (std::vector<std::string>{"prepare", "crash", "settings", "gl", "assets", "screen", "pending"}));
  EXPECT_NE(game.getScreen(), nullptr);
  // The desktop window set-up is posted for the next frame and is harmless without a window.
  EXPECT_EQ(app->tasks().pending(), 1u);
  app.frame();
}

// The early read is only a head start: when it cannot start, the load in
// create still runs and the first screen still comes.
TEST(ClientGame, AnEarlyReadThatCannotStartLeavesTheStartUpToCreate) {
  bool loaded = false;
  ClientGame::StartupSteps steps;
  // Only the preparing step throws. The loading step is a separate function, so the flag it sets
  // shows that start went on past the failure instead of giving up on the assets.
  steps.prepareUiAssets = [] { throw std::runtime_error("AssetManager has been disposed"); };
  steps.loadUiAssets = [&](velmar::ClientSettings&) { loaded = true; };
  ClientGame game(steps);
  velmar::test::TestApplication app(game);
  EXPECT_NO_THROW(app->start());
  EXPECT_TRUE(loaded);
  EXPECT_NE(game.getScreen(), nullptr);
}

// The exception must not leave the frame, and one failure must not stop later frames from
// rendering. Two frames therefore give two reports, each naming the thread "main" and carrying the
// text of its own exception.
TEST(ClientGame, AFailingScreenRenderGoesToTheCrashHandlerOncePerFailure) {
  std::vector<std::string> crashes;
  ClientGame::StartupSteps steps;
  auto screen = std::make_shared<ThrowingScreen>();
  steps.makeFirstScreen = [&](ClientGame&) { return screen; };
  steps.handleCrash = [&](ClientGame&, const std::string& thread, std::exception_ptr failure) {
    try {
      // An exception_ptr gives no direct access to its exception, so it is thrown again here to
      // read the message.
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      crashes.push_back(thread + ": " + e.what());
    }
  };
  ClientGame game(steps);
  velmar::test::TestApplication app(game);
  app->start();
  EXPECT_NO_THROW(app.frame());
  EXPECT_NO_THROW(app.frame());
  EXPECT_EQ(crashes, (std::vector<std::string>{"main: render failed 1", "main: render failed 2"}));
}

// The handler is the last stop for a render failure, so an exception of its own has to be
// swallowed too, or it would escape from the frame.
TEST(ClientGame, AThrowingCrashHandlerStillLeavesRenderQuietly) {
  ClientGame::StartupSteps steps;
  steps.makeFirstScreen = [&](ClientGame&) { return std::make_shared<ThrowingScreen>(); };
  steps.handleCrash = [&](ClientGame&, const std::string&, std::exception_ptr) { throw std::logic_error("again"); };
  ClientGame game(steps);
  velmar::test::TestApplication app(game);
  app->start();
  EXPECT_NO_THROW(app.frame());
}

// Window operations recorded in order; setWindowedMode may fail.
class RecordingDesktop : public fw::DesktopFacilities {
 public:
  void setWindowVisible(bool visible) override { calls.push_back(visible ? "visible" : "hidden"); }
  bool setWindowedMode(int width, int height) override {
    // Throws before recording, so a failed call leaves no "windowed" entry in the list.
    if (failWindowedMode) throw std::runtime_error("no such mode");
    calls.push_back("windowed " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  void setWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
    calls.push_back("limits " + std::to_string(minWidth) + "," + std::to_string(minHeight) + "," +
                    std::to_string(maxWidth) + "," + std::to_string(maxHeight));
  }
  fw::DisplayMode getDisplayMode() const override { return {1920, 1080, 60}; }
  void showErrorDialog(const std::string&, const std::string&) override {}
  std::string osName() const override { return "Linux"; }
  std::vector<std::string> calls;
  bool failWindowedMode = false;
};

// Start-up touches the window in two stages: the size is set during start, while showing the
// window and setting its limits wait for the next frame. The expected size is read from the
// settings after the start, so the test holds for whatever size they give.
TEST(ClientGame, CreateAppliesTheWindowSizeAndTheNextFrameShowsTheWindowWithItsMinimum) {
  ClientGame game;
  velmar::test::TestApplication app(game);
  RecordingDesktop desktop;
  app->setDesktop(&desktop);
  app->start();
  const std::string size = std::to_string(game.getSettings().getWindowWidth()) + "x" +
                           std::to_string(game.getSettings().getWindowHeight());
  ASSERT_FALSE(desktop.calls.empty());
  EXPECT_EQ(desktop.calls.front(), "windowed " + size);
  EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "visible"), 0) << "only in the next frame";
  // Emptied so that the comparison below sees only the calls made by the frame.
  desktop.calls.clear();
  app.frame();
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{"visible", "limits 640,360,-1,-1"}));
}

// A display that refuses the size must not cost the player the start: the failure ends up in the
// log, and both the first screen and the pending task, which come after it, are still expected.
TEST(ClientGame, AWindowSizeFailureIsLoggedAndStartUpGoesOn) {
  bool pendingRan = false;
  ClientGame game;
  game.setPendingTask([&] { pendingRan = true; });
  velmar::test::TestApplication app(game);
  RecordingDesktop desktop;
  desktop.failWindowedMode = true;
  app->setDesktop(&desktop);
  fw::ScopedLogCapture log;
  EXPECT_NO_THROW(app->start());
  EXPECT_TRUE(log.contains("Velmar", "Falha ao aplicar resolução"));
  EXPECT_NE(game.getScreen(), nullptr);
  EXPECT_TRUE(pendingRan);
}

// The screen may still use assets while it hides, so they have to be released after it. The exact
// comparison also shows that the game does not call the screen's own dispose here, since that
// would add "screen disposed" to the list.
TEST(ClientGame, DisposeHidesTheScreenBeforeReleasingTheAssets) {
  std::vector<std::string> order;
  class HidingScreen : public fw::ScreenAdapter {
   public:
    explicit HidingScreen(std::vector<std::string>& order) : order_(order) {}
    void hide() override { order_.push_back("hide"); }
    void dispose() override { order_.push_back("screen disposed"); }

   private:
    std::vector<std::string>& order_;
  };
  ClientGame::StartupSteps steps;
  steps.makeFirstScreen = [&](ClientGame&) { return std::make_shared<HidingScreen>(order); };
  steps.disposeAssets = [&] { order.push_back("assets"); };
  ClientGame game(steps);
  velmar::test::TestApplication app(game);
  app->start();
  game.dispose();
  EXPECT_EQ(order, (std::vector<std::string>{"hide", "assets"}));
}

// Callers may hold on to these references, so a second call has to give the same address and not a
// new object.
TEST(ClientGame, SettingsAndServicesAreCreatedOnceAndKept) {
  ClientGame game;
  auto* settings = &game.getSettings();
  auto* services = &game.getServices();
  EXPECT_EQ(settings, &game.getSettings());
  EXPECT_EQ(services, &game.getServices());
}

}  // namespace

#include <barrier>
#include <thread>

#include "net/game/GameClient.h"
#include "net/login/LoginClient.h"

namespace {

// Two threads ask for the game client at the same time and must get the same one. Each writes its
// own pointer, and both are joined before the pointers are read, so the test itself has no data
// race. The login client is fetched only afterwards, yet it must be the one the game client is
// already linked to.
TEST(ClientServices, TheGameClientGetterCreatesTheLoginClientFirstAndBothAreKept) {
  velmar::test::TestApplication app;
  ClientGame game;
  auto& services = game.getServices();
  velmar::GameClient* fromA = nullptr;
  velmar::GameClient* fromB = nullptr;
  std::thread a([&] { fromA = &services.getGameClient(); });
  std::thread b([&] { fromB = &services.getGameClient(); });
  a.join();
  b.join();
  EXPECT_EQ(fromA, fromB);
  velmar::LoginClient& login = services.getLoginClient();
  EXPECT_EQ(&login, &services.getLoginClient());
  EXPECT_EQ(fromA, &services.getGameClient());
  EXPECT_EQ(fromA->loginLink(), &login) << "the game client reports to the kept login client";
}

// Here the two threads call different getters, and the game client needs the login client that the
// other thread may be creating at that moment. Two login clients would show up as a link that
// differs from the returned pointer.
TEST(ClientServices, BothGettersAtOnceShareOneLoginClient) {
  velmar::test::TestApplication app;
  for (int round = 0; round < 5; ++round) {
    // A new game for each round, because only the first calls on its services can race to create
    // the clients.
    ClientGame game;
    auto& services = game.getServices();
    // Holds each thread until both have arrived, so that thread start-up time does not put the two
    // calls one after the other.
    std::barrier start(2);
    velmar::LoginClient* login = nullptr;
    velmar::GameClient* gameClient = nullptr;
    std::thread a([&] {
      start.arrive_and_wait();
      login = &services.getLoginClient();
    });
    std::thread b([&] {
      start.arrive_and_wait();
      gameClient = &services.getGameClient();
    });
    a.join();
    b.join();
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(gameClient, nullptr);
    EXPECT_EQ(gameClient->loginLink(), login) << "round " << round;
    EXPECT_EQ(login, &services.getLoginClient());
    EXPECT_EQ(gameClient, &services.getGameClient());
  }
}

}  // namespace
