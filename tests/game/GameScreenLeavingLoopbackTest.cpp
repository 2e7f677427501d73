#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "GameScreenLoopback.h"
#include "framework/graphics/Texture.h"
#include "hud/GameUI.h"
#include "hud/HudHost.h"
#include "hud/ItemDiscoveredPopup.h"
#include "net/NpcDialogView.h"

namespace velmar::gametest {
namespace {

// The real HUD over a real game connection, on a real game that replaces
// its screens: what a screen leaves behind once the player left the world.
class LeavingLoopback : public GameScreenLoopback {
 protected:
  class Host : public HudHost {
   public:
    explicit Host(LoopbackGame& game) : game_(game) {}
    void showMainMenu() override { game_.showMainMenu(); }
    void resizeCurrentScreen() override {}

   private:
    LoopbackGame& game_;
  };

  // Tells, when it goes, whether its screen had been disposed by then (a
  // screen dropped without its dispose frees the HUD in its destructor).
  class WitnessUi : public GameUI {
   public:
    using GameUI::GameUI;
    ~WitnessUi() override {
      if (screen != nullptr && endedDisposed) *endedDisposed = screen->isDisposed();
    }
    GameScreen* screen = nullptr;
    std::shared_ptr<std::optional<bool>> endedDisposed;
  };

  // What one visit made, held weakly.
  struct Visit {
    std::weak_ptr<GameScreen> screen;
    std::weak_ptr<fw::Texture> white;
    std::weak_ptr<fw::Texture> glow;
    std::weak_ptr<fw::Group> stageRoot;
    std::weak_ptr<NpcDialogView> slidingWindow;
    std::shared_ptr<std::optional<bool>> disposed = std::make_shared<std::optional<bool>>();
  };

  LeavingLoopback() {
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto ui = std::make_unique<WitnessUi>(context.stage, host, &context.client, context.settings, context.world,
                                            context.avatar);
      gameUi = ui.get();
      return ui;
    };
  }

  // Enters the world and leaves a found-item card and a window caught
  // mid-slide on the screen's stage.
  std::shared_ptr<test::FakeGameConnection> enter(Visit& visit) {
    auto connection = enterWorld();
    if (!connection) return nullptr;
    GameScreen* screen = game.current();
    gameUi->screen = screen;
    gameUi->endedDisposed = visit.disposed;
    visit.screen = game.screens.back();
    visit.white = screen->whiteTexture();
    visit.glow = screen->glowTexture();
    visit.stageRoot = screen->getStage().getRootPtr();
    screen->showItemPopup(1, 2, "Sword", "", "Sharp.", false);
    std::shared_ptr<NpcDialogView> window =
        screen->showNpcDialogWindow("Maren", {"Hello."}, {"Bye."}, [] {}, [](int) {}, [] {});
    visit.slidingWindow = window;
    app.frame();
    if (window) window->close();
    app.frame();
    return connection;
  }

  // A few frames for the leaving to finish.
  void settle() {
    for (int i = 0; i < 4; ++i) app.frame();
  }

  void expectNothingLeft(const Visit& visit, const char* how) {
    EXPECT_EQ(*visit.disposed, std::optional<bool>(true)) << how;
    EXPECT_TRUE(visit.screen.expired()) << how;
    EXPECT_TRUE(visit.white.expired()) << how;
    EXPECT_TRUE(visit.glow.expired()) << how;
    EXPECT_TRUE(visit.stageRoot.expired()) << how;
    EXPECT_TRUE(visit.slidingWindow.expired()) << how;
    EXPECT_EQ(ItemDiscoveredPopup::overlayGroup(), nullptr) << how;
    EXPECT_EQ(ItemDiscoveredPopup::currentCard(), nullptr) << how;
    EXPECT_EQ(client->worldListener(), nullptr) << how;
    EXPECT_EQ(client->disconnectListener(), nullptr) << how;
  }

  Host host{game};
  WitnessUi* gameUi = nullptr;
};

TEST_F(LeavingLoopback, ALostConnectionDisposesTheScreen) {
  Visit visit;
  auto connection = enter(visit);
  ASSERT_NE(connection, nullptr);
  ASSERT_NE(ItemDiscoveredPopup::overlayGroup(), nullptr);
  ASSERT_FALSE(visit.slidingWindow.expired());
  connection->close();
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  settle();
  expectNothingLeft(visit, "lost connection");
}

TEST_F(LeavingLoopback, TheLogoutGoesThroughTheScreensLeaving) {
  Visit visit;
  auto connection = enter(visit);
  ASSERT_NE(connection, nullptr);
  gameUi->confirmLogout();
  ASSERT_TRUE(connection->waitForOpcode(20).has_value());
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  settle();
  EXPECT_EQ(game.mainMenus, 1);
  expectNothingLeft(visit, "logout");
}

TEST_F(LeavingLoopback, TwentyVisitsLeaveNothingBehind) {
  for (int i = 0; i < 20; ++i) {
    const bool logout = i % 2 == 1;
    Visit visit;
    auto connection = enter(visit);
    ASSERT_NE(connection, nullptr) << "visit " << i;
    if (logout) {
      gameUi->confirmLogout();
    } else {
      connection->close();
    }
    ASSERT_TRUE(waitFor([&] { return game.mainMenus == i + 1; })) << "visit " << i;
    settle();
    expectNothingLeft(visit, logout ? "logout" : "lost connection");
  }
}

}  // namespace
}  // namespace velmar::gametest
