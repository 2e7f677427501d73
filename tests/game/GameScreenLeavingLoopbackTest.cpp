/*
 * Enters a world over a loopback connection, leaves it in different ways and checks that nothing
 * of the screen survives. Each visit goes through enter, which puts a card and a closing window on
 * the stage and records weak pointers; then the player leaves, settle runs some frames, and
 * expectNothingLeft examines the pointers, the static popup state and the client's listeners. The
 * ways out are a lost connection, a logout, and a server notice followed by a close, where the
 * player stays until the notice is dismissed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "GameScreenLoopback.h"
#include "framework/core/Clock.h"
#include "framework/graphics/Texture.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "net/windows/NpcDialogView.h"
#include "ui/GameMenuOverlay.h"
#include "ui/PopupMessageOverlay.h"

namespace velmar::gametest {
namespace {

// The real HUD over a real game connection, on a real game that replaces
// its screens: what a screen leaves behind once the player left the world.
class LeavingLoopback : public GameScreenLoopback {
 protected:
  // Tells, when it goes, whether its screen had been disposed by then (a
  // screen dropped without its dispose frees the HUD in its destructor).
  class WitnessUi : public GameUI {
   public:
    using GameUI::GameUI;
    ~WitnessUi() override {
      if (screen != nullptr && endedDisposed) *endedDisposed = screen->isDisposed();
    }
    GameScreen* screen = nullptr;
    // Shared with the Visit, so the answer can still be read after the HUD is gone.
    std::shared_ptr<std::optional<bool>> endedDisposed;
  };

  // What one visit made, held weakly.
  struct Visit {
    // Weak, because a strong pointer held by the test would itself keep the object alive.
    std::weak_ptr<GameScreen> screen;
    std::weak_ptr<fw::Texture> white;
    std::weak_ptr<fw::Texture> glow;
    std::weak_ptr<fw::Group> stageRoot;
    std::weak_ptr<NpcDialogView> slidingWindow;
    // Starts empty, and stays so if the HUD is never destroyed. That is why the check asks for
    // true and not just for a value.
    std::shared_ptr<std::optional<bool>> disposed = std::make_shared<std::optional<bool>>();
  };

  // Server notices shown on the current screen, as the client's own UI does.
  class NoticeUi : public CurrentScreenUi {
   public:
    explicit NoticeUi(LoopbackGame& game) : CurrentScreenUi(game), game_(game) {}
    bool showNoticeOnCurrentScreen(const std::string& text) override {
      // Looked up on each call, so no pointer to a screen is kept that has since been replaced.
      GameScreen* screen = game_.current();
      if (screen == nullptr) return false;
      PopupMessageOverlay::show(screen->getStage(), text);
      return true;
    }

   private:
    LoopbackGame& game_;
  };

  LeavingLoopback() {
    // The members are already built when this body runs, so the dispatcher gets the address of a
    // finished object.
    client->dispatcher().setUi(&noticeUi);
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto ui = std::make_unique<WitnessUi>(context.stage, host, &context.client, context.settings, context.world,
                                            context.avatar);
      // The screen side owns the HUD through the returned pointer. This raw one is valid only
      // until that screen lets the HUD go, and the next visit replaces it.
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
    // Must be set before the player leaves, since the HUD's destructor reports through these two
    // fields and says nothing without them.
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
    // One frame has shown the window, and just one follows the close, so it is still sliding when
    // the visit goes on. The local pointer ends with this function and cannot keep the window
    // alive.
    if (window) window->close();
    app.frame();
    return connection;
  }

  // A few frames for the leaving to finish.
  void settle() {
    for (int i = 0; i < 4; ++i) app.frame();
  }

  void expectNothingLeft(const Visit& visit, const char* how) {
    // Both an empty result and false fail here: the HUD must have been destroyed, and its screen
    // disposed before that.
    EXPECT_EQ(*visit.disposed, std::optional<bool>(true)) << how;
    EXPECT_TRUE(visit.screen.expired()) << how;
    EXPECT_TRUE(visit.white.expired()) << how;
    EXPECT_TRUE(visit.glow.expired()) << how;
    EXPECT_TRUE(visit.stageRoot.expired()) << how;
    EXPECT_TRUE(visit.slidingWindow.expired()) << how;
    // These pointers are static and outlive a screen, so a card left in them would carry over into
    // the next visit.
    EXPECT_EQ(ItemDiscoveredPopup::overlayGroup(), nullptr) << how;
    EXPECT_EQ(ItemDiscoveredPopup::currentCard(), nullptr) << how;
    EXPECT_EQ(client->worldListener(), nullptr) << how;
    EXPECT_EQ(client->disconnectListener(), nullptr) << how;
  }

  // Presses the game menu's footer button with that label.
  bool pressMenuButton(const std::string& label) {
    GameScreen* screen = game.current();
    fw::Actor* button = touchableWithText(GameMenuOverlay::panel.get(), label);
    if (screen == nullptr || button == nullptr) return false;
    // The stage takes touches in screen pixels, so the button's centre is converted from its own
    // coordinates to the stage's and then to pixels.
    fw::Vector2 at = button->localToStageCoordinates(fw::Vector2(button->getWidth() / 2, button->getHeight() / 2));
    fw::Vector2 pixel = screen->getStage().stageToScreenCoordinates(at);
    screen->getStage().touchDown(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
    screen->getStage().touchUp(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
    return true;
  }

  LoopbackHudHost host{game};
  NoticeUi noticeUi{game};
  WitnessUi* gameUi = nullptr;
};

TEST_F(LeavingLoopback, ALostConnectionDisposesTheScreen) {
  Visit visit;
  auto connection = enter(visit);
  ASSERT_NE(connection, nullptr);
  // Shows that the card and the window really exist before the player leaves; otherwise their
  // absence at the end would prove nothing.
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
  // The server must receive the logout, opcode 20, and the screen must go as well.
  ASSERT_TRUE(connection->waitForOpcode(20).has_value());
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  settle();
  // Counted again after settling, to catch a second change to the main menu from the connection's
  // end.
  EXPECT_EQ(game.mainMenus, 1);
  expectNothingLeft(visit, "logout");
}

TEST_F(LeavingLoopback, ANoticeFollowedByACloseStaysUntilDismissedThenTheScreenLeaves) {
  // Time stands still until the test advances it, so the close comes exactly one second after the
  // notice without any waiting. In place before the world is entered.
  fw::ManualClock clock;
  fw::ScopedClockOverride useClock(clock);
  Visit visit;
  auto connection = enter(visit);
  ASSERT_NE(connection, nullptr);
  const std::string notice = "The world restarts now.";
  connection->send(mapgen::payloadOf({msg(11).u16(0).text(notice)}));
  ASSERT_TRUE(waitFor([] { return PopupMessageOverlay::currentPopup != nullptr; }));
  // The server closes one second after its notice.
  clock.advanceMillis(1000);
  connection->close();
  ASSERT_TRUE(waitFor([&] { return !client->isConnected() && GameMenuOverlay::isShowing(); }));
  for (int i = 0; i < 30; ++i) app.frame();  // slid in; the close's popup removal has run
  ASSERT_NE(GameMenuOverlay::currentSpec, nullptr);
  ASSERT_EQ(GameMenuOverlay::currentSpec->textLines.size(), 1u);
  // The notice has moved from the popup to the game menu, so it can still be read after the close.
  EXPECT_EQ(GameMenuOverlay::currentSpec->textLines[0].text, notice);
  // The lost connection alone must not take the player out here: no main menu yet, and the screen
  // has not left.
  EXPECT_EQ(game.mainMenus, 0);
  ASSERT_NE(game.current(), nullptr);
  EXPECT_FALSE(game.current()->hasLeft());

  ASSERT_TRUE(pressMenuButton("OK"));
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  settle();
  EXPECT_EQ(game.mainMenus, 1);
  EXPECT_FALSE(GameMenuOverlay::isShowing());
  expectNothingLeft(visit, "notice and close");
}

TEST_F(LeavingLoopback, TwentyVisitsLeaveNothingBehind) {
  for (int i = 0; i < 20; ++i) {
    // Even visits lose the connection and odd ones log out, ten of each, so each kind of leaving
    // is followed by a new visit on the same game.
    const bool logout = i % 2 == 1;
    Visit visit;
    auto connection = enter(visit);
    ASSERT_NE(connection, nullptr) << "visit " << i;
    if (logout) {
      gameUi->confirmLogout();
    } else {
      connection->close();
    }
    // The count runs on over the visits, so visit i must raise it to i + 1.
    ASSERT_TRUE(waitFor([&] { return game.mainMenus == i + 1; })) << "visit " << i;
    settle();
    expectNothingLeft(visit, logout ? "logout" : "lost connection");
  }
}

}  // namespace
}  // namespace velmar::gametest
