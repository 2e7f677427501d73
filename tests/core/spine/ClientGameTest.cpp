#include <gtest/gtest.h>

#include "TestApplication.h"
#include "core/ClientGame.h"
#include "core/ClientServices.h"
#include "core/ClientSettings.h"

namespace {

using velmar::ClientGame;

class ThrowingScreen : public fw::ScreenAdapter {
 public:
  void render(float) override {
    ++renders;
    throw std::runtime_error("render failed " + std::to_string(renders));
  }
  int renders = 0;
};

TEST(ClientGame, CreateRunsTheStartUpStepsInOrder) {
  std::vector<std::string> order;
  ClientGame::StartupSteps steps;
  steps.installCrashReporter = [&](ClientGame&) { order.push_back("crash"); };
  steps.loadSettings = [&](velmar::ClientSettings&) { order.push_back("settings"); };
  steps.logGlLimits = [&] { order.push_back("gl"); };
  steps.loadUiAssets = [&](velmar::ClientSettings&) { order.push_back("assets"); };
  steps.makeFirstScreen = [&](ClientGame&) {
    order.push_back("screen");
    return std::make_shared<fw::ScreenAdapter>();
  };
  ClientGame game(steps);
  game.setPendingTask([&] { order.push_back("pending"); });
  velmar::test::TestApplication app(game);
  app->start();
  EXPECT_EQ(order, (std::vector<std::string>{"crash", "settings", "gl", "assets", "screen", "pending"}));
  EXPECT_NE(game.getScreen(), nullptr);
  // The desktop window set-up is posted for the next frame and is harmless without a window.
  EXPECT_EQ(app->tasks().pending(), 1u);
  app.frame();
}

TEST(ClientGame, AFailingScreenRenderGoesToTheCrashHandlerOncePerFailure) {
  std::vector<std::string> crashes;
  ClientGame::StartupSteps steps;
  auto screen = std::make_shared<ThrowingScreen>();
  steps.makeFirstScreen = [&](ClientGame&) { return screen; };
  steps.handleCrash = [&](ClientGame&, const std::string& thread, std::exception_ptr failure) {
    try {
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

TEST(ClientGame, AThrowingCrashHandlerStillLeavesRenderQuietly) {
  ClientGame::StartupSteps steps;
  steps.makeFirstScreen = [&](ClientGame&) { return std::make_shared<ThrowingScreen>(); };
  steps.handleCrash = [&](ClientGame&, const std::string&, std::exception_ptr) { throw std::logic_error("again"); };
  ClientGame game(steps);
  velmar::test::TestApplication app(game);
  app->start();
  EXPECT_NO_THROW(app.frame());
}

TEST(ClientGame, SettingsAndServicesAreCreatedOnceAndKept) {
  ClientGame game;
  auto* settings = &game.getSettings();
  auto* services = &game.getServices();
  EXPECT_EQ(settings, &game.getSettings());
  EXPECT_EQ(services, &game.getServices());
}

}  // namespace

#include <thread>

#include "net/GameClient.h"
#include "net/LoginClient.h"

namespace {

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
}

}  // namespace
