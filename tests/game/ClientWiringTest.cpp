/*
 * Checks that a ClientGame, its network host and its UI object agree on which screen is showing.
 * The host puts a GameScreen on the game, the UI looks it up through the game, and the connection
 * names it as world listener until the screen is left. A second group destroys the whole game with
 * the screen still up and lets a witness HUD report what was still alive at that moment. The last
 * test covers the two popups, which are reached through static pointers and not through a screen.
 */
#include <gtest/gtest.h>

#include <optional>

#include "RecordingGameUi.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "app/ClientNetworkHost.h"
#include "app/ClientServices.h"
#include "app/ClientUi.h"
#include "core/ClientSettings.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "game/GameScreen.h"
#include "net/game/GameClient.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"

namespace velmar {
namespace {

class ClientWiring : public ::testing::Test {
 protected:
  ClientWiring() {
    game.gameScreenOptions().batch = std::make_shared<fw::RecordingBatch>(8000);
    // A blank screen that is not a GameScreen, so the first lookups in the tests have something to
    // reject.
    game.setScreen(std::make_shared<fw::ScreenAdapter>());
  }
  // Runs before the members are destroyed, so the screen goes while the game, the assets and the
  // application still exist.
  ~ClientWiring() override { game.setScreen(nullptr); }

  // The order of these members matters: the game needs the application and assets first, and the
  // host and UI take a reference to the game. Destruction runs the other way round.
  test::TestApplication app;
  test::ToolkitAssets assets;
  ClientGame game{ClientGame::StartupSteps{}, ClientConfig()};
  ClientNetworkHost host{game};
  ClientUi ui{game};
};

TEST_F(ClientWiring, TheHostShowsTheGameScreenAndTheUiFindsIt) {
  EXPECT_EQ(ui.currentGameScreen(), nullptr);
  EXPECT_FALSE(ui.showNoticeOnCurrentScreen("hello"));
  GameClient& client = game.getServices().getGameClient();
  host.showGameScreen(client);
  auto* screen = dynamic_cast<GameScreen*>(game.getScreen());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ui.currentGameScreen(), screen);
  EXPECT_EQ(client.worldListener(), screen);
  EXPECT_TRUE(ui.showNoticeOnCurrentScreen("hello"));
  EXPECT_NE(PopupMessageOverlay::currentPopup, nullptr);

  // Left: the main menu (the blank screen until the front-end exists).
  screen->handleConnectionLost();
  EXPECT_EQ(dynamic_cast<GameScreen*>(game.getScreen()), nullptr);
  EXPECT_EQ(ui.currentGameScreen(), nullptr);
  // The listener is checked after three frames, so it need not be gone the moment
  // handleConnectionLost returns.
  for (int i = 0; i < 3; ++i) app.frame();
  EXPECT_EQ(client.worldListener(), nullptr);
}

// Tells, when the screen that owns it goes, whether the connection was
// still there and no longer named the screen as a listener.
class ConnectionWitnessHud : public test::RecordingGameUi {
 public:
  ConnectionWitnessHud(GameClient* client, std::optional<bool>& alive, std::optional<bool>& unregistered)
      : client_(client), alive_(alive), unregistered_(unregistered) {}
  ~ConnectionWitnessHud() override {
    // Compared, never followed, until it is known to be alive.
    alive_ = GameClient::getInstance() == client_;
    // If the connection is already gone this stays empty, which fails the second expectation
    // without following a dead pointer.
    if (*alive_) unregistered_ = client_->worldListener() == nullptr && client_->disconnectListener() == nullptr;
  }

 private:
  GameClient* client_;
  // References to the test's own variables, because the results are read after the HUD is
  // destroyed. Empty means the destructor never got that far, which differs from false.
  std::optional<bool>& alive_;
  std::optional<bool>& unregistered_;
};

TEST(ClientGameEnd, AGameScreenStillShownGoesBeforeTheConnection) {
  test::TestApplication app;
  test::ToolkitAssets assets;
  auto game = std::make_unique<ClientGame>(ClientGame::StartupSteps{}, ClientConfig());
  game->gameScreenOptions().batch = std::make_shared<fw::RecordingBatch>(1000);
  GameClient* client = &game->getServices().getGameClient();
  std::optional<bool> connectionAlive, unregistered;
  game->gameScreenOptions().hud = [&](GameHudContext&) -> std::unique_ptr<GameUiPort> {
    return std::make_unique<ConnectionWitnessHud>(client, connectionAlive, unregistered);
  };
  ClientNetworkHost host(*game);
  host.showGameScreen(*client);
  ASSERT_NE(dynamic_cast<GameScreen*>(game->getScreen()), nullptr);
  ASSERT_EQ(GameClient::getInstance(), client);
  // The HUD's destructor runs inside this call and fills both results.
  game.reset();
  EXPECT_EQ(connectionAlive, std::optional<bool>(true));
  EXPECT_EQ(unregistered, std::optional<bool>(true));
}

TEST_F(ClientWiring, RemovePopupsDropsBothAtOnce) {
  // A stage of the test's own: the game shows the blank screen here, so removePopups cannot reach
  // the popups through a GameScreen.
  fw::Stage stage(std::make_shared<fw::ScalingViewport>(fw::Scaling::none, 800, 600),
                  std::make_shared<fw::RecordingBatch>(1000));
  PopupMessageOverlay::show(stage, "centre");
  PopupMessageUpOverlay::show(stage, "top");
  // These copies keep the tables alive after the static pointers are cleared, so their parents can
  // still be asked for.
  std::shared_ptr<fw::Table> centre = PopupMessageOverlay::currentPopup;
  std::shared_ptr<fw::Table> top = PopupMessageUpOverlay::currentPopup;
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(top, nullptr);
  host.removePopups();
  EXPECT_EQ(PopupMessageOverlay::currentPopup, nullptr);
  EXPECT_EQ(PopupMessageUpOverlay::currentPopup, nullptr);
  EXPECT_EQ(centre->getParent(), nullptr);
  EXPECT_EQ(top->getParent(), nullptr);
  host.removePopups();  // nothing left: nothing happens
}

}  // namespace
}  // namespace velmar
