#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameScreenLoopback.h"
#include "core/ConfigManager.h"
#include "framework/core/Log.h"
#include "hud/frame/GameUI.h"

namespace velmar::gametest {
namespace {

// The real HUD over a real game connection: the logout the player chose is
// no lost connection.
class GameUILogoutLoopback : public GameScreenLoopback {
 protected:
  GameUILogoutLoopback() {
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto ui = std::make_unique<GameUI>(context.stage, host, &context.client, context.settings, context.world,
                                         context.avatar);
      gameUi = ui.get();
      return ui;
    };
  }

  static int lastErrorId() {
    return fw::Application::current().getPreferences(ConfigManager::kPreferencesName).getInteger("last_error_id", -7);
  }

  // Frames, then the main menus counted so far.
  int mainMenusAfter(int frames) {
    for (int i = 0; i < frames; ++i) app.frame();
    return game.mainMenus;
  }

  LoopbackHudHost host{game};
  GameUI* gameUi = nullptr;
};

TEST_F(GameUILogoutLoopback, ConfirmingTwiceSendsOneLogoutAndOnlyTheMainMenuFollows) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  ASSERT_NE(gameUi, nullptr);
  gameUi->confirmLogout();
  gameUi->confirmLogout();
  ASSERT_TRUE(connection->waitForOpcode(20).has_value());
  EXPECT_TRUE(connection->waitForClientClose());
  size_t logouts = 0;
  for (const auto& frame : connection->frames()) logouts += frame.opcode() == 20 ? 1 : 0;
  EXPECT_EQ(logouts, 1u);

  // The lost connection the disconnect reports runs first: it does nothing
  // but save the minimap, and the one main menu comes from the logout.
  EXPECT_TRUE(waitFor([&] { return game.mainMenus > 0; }));
  EXPECT_EQ(mainMenusAfter(10), 1);
  EXPECT_EQ(game.current(), nullptr);
  EXPECT_EQ(lastErrorId(), -7);
}

TEST_F(GameUILogoutLoopback, WithTheServerGoneTheFailureIsLoggedAndTheMainMenuStillFollows) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  connection->close();
  // The reader sees the end of the stream; its report waits for a frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (client->isConnected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(client->isConnected());
  fw::ScopedLogCapture log;
  gameUi->confirmLogout();
  EXPECT_EQ(log.count(GameUI::kNetTag, "Falha ao enviar logout"), 1u);
  EXPECT_EQ(mainMenusAfter(1), 1);
  EXPECT_EQ(mainMenusAfter(10), 1);
  EXPECT_EQ(lastErrorId(), -7);
}

}  // namespace
}  // namespace velmar::gametest
