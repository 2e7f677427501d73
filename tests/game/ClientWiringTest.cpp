#include <gtest/gtest.h>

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
#include "net/GameClient.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"

namespace velmar {
namespace {

class ClientWiring : public ::testing::Test {
 protected:
  ClientWiring() {
    game.gameScreenOptions().batch = std::make_shared<fw::RecordingBatch>(8000);
    game.setScreen(std::make_shared<fw::ScreenAdapter>());
  }
  ~ClientWiring() override { game.setScreen(nullptr); }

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
  for (int i = 0; i < 3; ++i) app.frame();
  EXPECT_EQ(client.worldListener(), nullptr);
}

TEST(ClientGameEnd, AGameScreenStillShownGoesBeforeTheConnection) {
  test::TestApplication app;
  test::ToolkitAssets assets;
  auto game = std::make_unique<ClientGame>(ClientGame::StartupSteps{}, ClientConfig());
  game->gameScreenOptions().batch = std::make_shared<fw::RecordingBatch>(1000);
  ClientNetworkHost host(*game);
  host.showGameScreen(game->getServices().getGameClient());
  ASSERT_NE(dynamic_cast<GameScreen*>(game->getScreen()), nullptr);
  game.reset();  // the screen's end unregisters it from a connection still alive
}

TEST_F(ClientWiring, RemovePopupsDropsBothAtOnce) {
  fw::Stage stage(std::make_shared<fw::ScalingViewport>(fw::Scaling::none, 800, 600),
                  std::make_shared<fw::RecordingBatch>(1000));
  PopupMessageOverlay::show(stage, "centre");
  PopupMessageUpOverlay::show(stage, "top");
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
