#include "GameScreenTestSupport.h"
#include "framework/core/Log.h"

namespace velmar::gametest {
namespace {

class Leaving : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    make();
  }
  const GameMenuSpec& deathDialog() {
    EXPECT_EQ(menus->shown.size(), 1u);
    return *menus->shown.back();
  }
};

TEST_F(Leaving, TheLostConnectionBranches) {
  // The rows fix the precedence. A logout silences everything; next a server death menu leads to
  // the main menu even at health 0; then a dead player gets the dialog; then the connecting screen
  // takes the report, and without one the main menu opens.
  struct Case {
    const char* name;
    bool deathMenu;
    int health;
    bool connecting;
    int mainMenus;
    size_t reports;
    size_t dialogs;
    bool loggingOut = false;
  } cases[] = {
      {"server death menu", true, 0, true, 1, 0, 0},
      {"dead, no dialog yet", false, 0, true, 0, 0, 1},
      {"connecting screen", false, 50, true, 0, 1, 0},
      {"nothing remembered", false, 50, false, 1, 0, 0},
      // The HUD's own return to the main menu follows a logout.
      {"logging out", false, 50, true, 0, 0, 0, true},
      {"logging out after a death menu", true, 0, true, 0, 0, 0, true},
  };
  for (const Case& k : cases) {
    leave = RecordingLeaveHost();
    leave.connectingScreen = k.connecting;
    requests.deathMenuShown = k.deathMenu;
    screen->dispose();
    make();
    if (k.health <= 0) screen->world().player().currentHealth = k.health;
    hud->loggingOut = k.loggingOut;
    fromReader([&] { screen->onDisconnected(); });
    EXPECT_EQ(leave.mainMenus, k.mainMenus) << k.name;
    EXPECT_EQ(leave.reports.size(), k.reports) << k.name;
    EXPECT_EQ(menus ? menus->shown.size() : 0u, k.dialogs) << k.name;
    EXPECT_EQ(hud->countOf("saveMinimapNow"), 1) << k.name;
    if (k.reports == 1) {
      EXPECT_EQ(leave.reports[0], "id_connection_to_game_server_lost");
    }
    // Left either way: a second loss does nothing.
    fromReader([&] { screen->onDisconnected(); });
    EXPECT_EQ(leave.mainMenus, k.mainMenus) << k.name;
    EXPECT_EQ(leave.reports.size(), k.reports) << k.name;
  }
}

TEST_F(Leaving, DeathShowsOneDialogWithTheFallbackTexts) {
  // Three messages in one go report the same death and must still give a single dialog.
  fromReader([&] {
    screen->onHealth(0);
    screen->onHealth(0);
    screen->onPlayerStats(0, 100, 0, 100, 0, 0, 0, 0, 1, 0);
  });
  const GameMenuSpec& spec = deathDialog();
  EXPECT_EQ(spec.title, "id_you_died");
  ASSERT_EQ(spec.textLines.size(), 1u);
  EXPECT_EQ(spec.textLines[0].text, "Destiny awaits your return.");
  ASSERT_EQ(spec.footerOptions.size(), 1u);
  EXPECT_EQ(spec.footerOptions[0].id, 1);
  EXPECT_EQ(spec.footerOptions[0].label, "Exit");
  EXPECT_TRUE(screen->world().player().playerDead);
  EXPECT_TRUE(screen->isStepLocked());
  EXPECT_TRUE(hud->hudBlocked);
}

TEST_F(Leaving, TheDialogsButtonAndCloseBothLeaveOnce) {
  for (bool viaFooter : {true, false}) {
    leave = RecordingLeaveHost();
    // Without this the second pass would also count the first pass's disconnect and see 2.
    requests.clear();
    screen->dispose();
    make();
    fromReader([&] { screen->onHealth(0); });
    const GameMenuSpec& spec = deathDialog();
    if (viaFooter) {
      spec.footerOptions[0].action();
    } else {
      spec.onClose();
    }
    // Closing after the button (the menu's own close) changes nothing.
    spec.onClose();
    EXPECT_EQ(requests.count("disconnect"), 1);
    EXPECT_EQ(leave.mainMenus, 1);
    EXPECT_FALSE(hud->hudBlocked);
    // The disconnect reports the loss; the screen was left already.
    fromReader([&] { screen->onDisconnected(); });
    EXPECT_EQ(leave.mainMenus, 1);
    app.frame();
    EXPECT_TRUE(screen->isDisposed());
  }
}

TEST_F(Leaving, AFailedDisconnectStillLeaves) {
  fromReader([&] { screen->onHealth(0); });
  // Failing starts only once the dialog is up, so it hits the button's disconnect request; the
  // main menu must open all the same.
  requests.setFailing(true);
  deathDialog().footerOptions[0].action();
  EXPECT_EQ(leave.mainMenus, 1);
}

TEST_F(Leaving, ALostConnectionWhileDeadShowsTheDialogOnce) {
  fromReader([&] { screen->onHealth(0); });
  // The dialog already up stays the way out: the loss neither adds a second one nor opens the main
  // menu.
  fromReader([&] { screen->onDisconnected(); });
  EXPECT_EQ(menus->shown.size(), 1u);
  EXPECT_EQ(leave.mainMenus, 0);
}

TEST_F(Leaving, DisposeIsOnceAndStopsEveryLaterTask) {
  ASSERT_EQ(client.worldListener(), screen.get());
  fromReader([&] { screen->onDisconnected(); });  // main menu
  EXPECT_EQ(leave.mainMenus, 1);
  // Disposed in a task of its own, after the switch.
  EXPECT_FALSE(screen->isDisposed());
  app.frame();
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(client.worldListener(), nullptr);
  EXPECT_EQ(client.playerListener(), nullptr);
  EXPECT_EQ(client.inventoryListener(), nullptr);
  EXPECT_EQ(client.effectListener(), nullptr);
  EXPECT_EQ(client.disconnectListener(), nullptr);
  hud = nullptr;
  // Messages that arrive after disposal must leave the world untouched.
  fromReader([&] {
    screen->onHealth(0);
    appear(3, 1, 1);
  });
  EXPECT_TRUE(screen->world().creatures().empty());
  screen->dispose();
}

TEST_F(Leaving, ANewerScreensListenersStay) {
  std::shared_ptr<GameScreen> first = screen;
  // The new screen takes over the listener slots while first is still held here. Disposing first
  // may clear only slots that still point to it, or the new screen would get no more messages.
  make();
  first->dispose();
  EXPECT_EQ(client.worldListener(), screen.get());
  EXPECT_EQ(client.disconnectListener(), screen.get());
}

TEST_F(Leaving, ATaskOfAScreenThatIsGoneIsHarmless) {
  // A bare thread runs no frame, so the task is still queued when the screen goes.
  std::thread reader([&] { appear(3, 1, 1); });
  reader.join();
  std::weak_ptr<GameScreen> gone = screen;
  screen->dispose();
  screen.reset();
  // The queued task does not keep the screen alive...
  EXPECT_TRUE(gone.expired());
  // ...nor does it land on the screen that came next.
  make();
  app.frame();
  EXPECT_EQ(creature(3), nullptr);
  EXPECT_TRUE(screen->world().creatures().empty());
}

TEST_F(Leaving, AMisalignedShopEntryUnblocksTheHudAtOnce) {
  screen->resize(1280, 720);
  screen->beginShopEntry(TilePosition(100, 99, 7));
  EXPECT_FALSE(screen->isShopEntryActive());
  EXPECT_FALSE(screen->isGliding());
  EXPECT_FALSE(hud->hudBlocked);
  std::vector<std::string> blocks = hud->callsTo("setHudBlocked");
  // The last two calls are compared because hudBlocked alone can't tell a block that was lifted
  // from one never set. With fewer than two entries, size() - 2 would wrap around.
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(blocks[blocks.size() - 2], "setHudBlocked true");
  EXPECT_EQ(blocks.back(), "setHudBlocked false");
}

TEST_F(Leaving, OutfitShopWindowClosesThePreviousOne) {
  int closedA = 0, closedB = 0;
  screen->setOutfitShopWindow([&] { ++closedA; });
  // Setting this window closes the first one. Its own close action throws; endShopEntry() has to
  // swallow that and still forget the window.
  screen->setOutfitShopWindow([&] {
    ++closedB;
    throw std::runtime_error("already gone");
  });
  EXPECT_EQ(closedA, 1);
  screen->endShopEntry();
  EXPECT_EQ(closedB, 1);
  EXPECT_FALSE(screen->hasOutfitShopWindow());
}

TEST_F(Leaving, EscapeSaysGoodbyeEvenWhenBothSendsFail) {
  screen->onNpcDialogOpened();
  EXPECT_TRUE(hud->npcDialogOpen);
  ASSERT_TRUE(hud->npcEscapeAction);
  // The goodbye fails first, yet the close is still attempted: both requests are recorded in this
  // order and both failures are logged.
  requests.setFailing(true);
  fw::ScopedLogCapture log;
  hud->npcEscapeAction();
  EXPECT_EQ(requests.lines(), (std::vector<std::string>{"sendNpcReply 0", "closeNpcDialog"}));
  EXPECT_TRUE(log.contains("NpcChat", "Failed to send goodbye via ESC"));
  EXPECT_TRUE(log.contains("NpcChat", "Failed to close NPC chat"));
  screen->onNpcDialogClosed();
  EXPECT_FALSE(hud->npcDialogOpen);
  EXPECT_FALSE(hud->npcEscapeAction);
}

TEST_F(Leaving, FirstFreeBackpackSlot) {
  // With slots 1 to 4 taken the answer is 5; with 1 to 9 taken no slot is left and it is -1.
  fromReader([&] {
    for (int slot = 1; slot <= 4; ++slot) screen->onSlot(slot, 10 + slot, 1);
  });
  EXPECT_EQ(screen->firstFreeBackpackSlot(), 5);
  fromReader([&] {
    for (int slot = 5; slot <= 9; ++slot) screen->onSlot(slot, 10 + slot, 1);
  });
  EXPECT_EQ(screen->firstFreeBackpackSlot(), -1);
}

}  // namespace
}  // namespace velmar::gametest
