/*
 * Checks what a whole frame does around walking: text focus and open windows holding input, shop
 * entries and a blocked HUD timing out, and hotkeys becoming requests or HUD calls. The world
 * tests drive full frames on a manual clock and prepare the walk state or HUD flags directly. The
 * hotkey tests call handleHotkeys alone, so key state carries over until endFrame is called.
 * Several cases depend on the difference between a key just pressed and one merely held.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

using test::MovementFixture;

constexpr int kW = 51, kD = 32, kS = 47;

// Frames of the given length until `millis` have passed.
void runFor(MovementFixture& f, int64_t millis, float frameSeconds = 0.1f) {
  // Rounds up to whole frames: 3100 ms at 0.1 s make 31. A frame has to last at least 1 ms, as a
  // shorter one is cut to 0 and the loop would not end.
  for (int64_t t = 0; t < millis; t += static_cast<int64_t>(frameSeconds * 1000)) f.frame(frameSeconds);
}

TEST(WorldLogic, AFocusedTextFieldHoldsHotkeysTheWalkResetAndTheHeldStep) {
  MovementFixture f({".", "@", "."});
  f.movement.walk().heldDirectionActive = true;
  f.movement.walk().heldDirection = 102;
  // Serves as a probe: a walk reset would clear the indicator.
  f.movement.walk().tapIndicators.push_back({TilePosition(100, 99, 7), 0.0f});
  f.input.keyDown(kW);
  f.input.keyDown(49);  // Q: the first skill
  f.frame(0.016f, true);
  EXPECT_TRUE(f.sent().empty());
  EXPECT_EQ(f.movement.walk().tapIndicators.size(), 1u) << "no reset";
  // Without the focus the keys count: W steps up at once.
  f.input.keyUp(kW);
  f.input.keyDown(kW);
  f.frame(0.016f, false);
  ASSERT_FALSE(f.sent().empty());
  EXPECT_EQ(f.sent().back(), "sendStep 100");
}

TEST(WorldLogic, AShopEntryWithoutItsWindowEndsAfterThreeSeconds) {
  MovementFixture f({"U@"});
  // The player stands on the shop's usable tile, the HUD held.
  f.settings.setPlayerPosition(100, 100, 7);
  f.movement.walk().shopEntryActive = true;
  f.movement.walk().shopEntryStartMillis = f.movement.nowMillis();
  f.hud.setHudBlocked(true);
  // Moved far from the player, so that the recentring at the end can be seen.
  f.camera.position.set(0, 0, 0);
  runFor(f, 3000);
  EXPECT_TRUE(f.movement.walk().shopEntryActive) << "3000 ms is not yet more than 3000";
  f.frame(0.1f);
  EXPECT_FALSE(f.movement.walk().shopEntryActive);
  EXPECT_FALSE(f.hud.hudBlocked);
  EXPECT_FALSE(f.movement.walk().stepLocked);
  // The camera's centre lies two tiles to the right of the player: 102 * 64 = 6528.
  EXPECT_FLOAT_EQ(f.camera.position.x, (100 + 2) * 64.0f) << "recentred on the player";
  EXPECT_FLOAT_EQ(f.camera.position.y, 100 * 64.0f);
}

TEST(WorldLogic, TheHudBlockWatchdogWaitsWhileADialogueExplainsTheBlock) {
  MovementFixture f({"@"});
  f.hud.setHudBlocked(true);
  f.hud.npcDialogOpen = true;
  // More than three times the limit, so only the open dialogue can explain why the block remains.
  runFor(f, 10'000);
  EXPECT_TRUE(f.hud.hudBlocked);
  f.hud.npcDialogOpen = false;
  // The count starts with the first frame that sees no reason.
  runFor(f, 3100);
  EXPECT_TRUE(f.hud.hudBlocked);
  f.frame(0.1f);
  EXPECT_FALSE(f.hud.hudBlocked);
}

TEST(WorldLogic, SettingTheWallClockBackChangesNeitherWatchdog) {
  MovementFixture f({"U@"});
  f.settings.setPlayerPosition(100, 100, 7);
  f.movement.walk().shopEntryActive = true;
  f.movement.walk().shopEntryStartMillis = f.movement.nowMillis();
  f.hud.setHudBlocked(true);
  f.outfitShopOpen = false;
  runFor(f, 1000);
  // One hour back. A duration taken from this clock would turn negative and hold the HUD for
  // another hour.
  f.clock.setMillis(f.clock.currentTimeMillis() - 3'600'000);
  // 1000 + 2100 = 3100 ms of frames, just over the 3000 allowed.
  runFor(f, 2100);
  EXPECT_FALSE(f.movement.walk().shopEntryActive);
  EXPECT_FALSE(f.hud.hudBlocked);

  MovementFixture g({"@"});
  g.hud.setHudBlocked(true);
  runFor(g, 1000);
  g.clock.setMillis(g.clock.currentTimeMillis() - 3'600'000);
  // The extra time covers the frame that starts the count: 1000 + 2300 = 3300 ms in all.
  runFor(g, 2300);
  EXPECT_FALSE(g.hud.hudBlocked) << "released about 3 s after it began";
}

TEST(WorldLogic, AFailedShopEntrySendIsLoggedAndTheTileDropped) {
  fw::ScopedLogCapture log;
  MovementFixture f({"@U"});
  f.movement.walk().pendingShopTile = TilePosition(101, 100, 7);
  f.requests.setFailing(true);
  f.frame(0.016f);
  // The fixture logs a request even when it fails, so the attempt is visible.
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"requestEnterShop 15 10"}));
  EXPECT_TRUE(log.contains("GameScreen", "Failed to send RequestEnterShop"));
  EXPECT_FALSE(f.movement.walk().pendingShopTile);
  // A second frame shows that the entry is not tried again.
  f.frame(0.016f);
  EXPECT_EQ(f.sent().size(), 1u);
}

TEST(WorldLogic, BlockedInputResetsTheWalkAndSwallowsHeldDirections) {
  MovementFixture f({"@.."});
  f.movement.startHeldDirection(900, 101);
  ASSERT_EQ(f.sent(), (std::vector<std::string>{"sendStep 101"}));
  f.movement.walk().walkQueue = {101};
  f.movement.walk().tapPending = true;
  f.hud.craftingWindowOpen = true;
  // Longer than a step, with a free tile still ahead: a direction still held would send a second
  // step in this time.
  f.frame(0.6f);
  EXPECT_TRUE(f.movement.walk().walkQueue.empty());
  EXPECT_FALSE(f.movement.walk().heldDirectionActive);
  EXPECT_FALSE(f.movement.walk().tapPending);
  EXPECT_EQ(f.sent().size(), 1u);
}

TEST(Hotkeys, KeysAndTheirRequests) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool menuOpen;
    std::vector<std::string> sent;
    std::vector<std::string> hudCalls;
  } cases[] = {
      {"skills", {45, 33}, false, {"requestUseSlot 101", "requestUseSlot 102"}, {}},
      {"quests and character", {40, 31}, false, {"sendMenuFooterChoice 0 18", "sendMenuFooterChoice 0 14"}, {}},
      {"world map", {41}, false, {}, {"toggleWorldMap"}},
      {"backpack slots (digits 1..9 are 8..16)", {9, 15}, false, {}, {"useBackpackSlot 2", "useBackpackSlot 8"}},
      {"chat opens and shows the input", {66}, false, {}, {"openChatInput", "focusChatInput"}},
      {"a menu holds every hotkey and walk key", {45, 41, 10, 66, kW}, true, {}, {}},
      // W and D in one frame: up.
      {"two walk keys at once", {kD, kW}, false, {"sendStep 100"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tiles above and to the right are both free, so when W and D are pressed together the
    // order of the keys decides, not the map.
    MovementFixture f({".", "@."});
    f.menuOpen = c.menuOpen;
    for (int key : c.keys) f.input.keyDown(key);
    f.movement.handleHotkeys();
    EXPECT_EQ(f.sent(), c.sent);
    std::vector<std::string> calls;
    for (const std::string& line : f.hud.lines) {
      // The HUD log may hold other calls too; only the four named here are compared, in the order
      // they were made.
      for (const char* op : {"toggleWorldMap", "useBackpackSlot", "openChatInput", "focusChatInput"}) {
        if (line.rfind(op, 0) == 0) calls.push_back(line);
      }
    }
    EXPECT_EQ(calls, c.hudCalls);
  }
}

TEST(Hotkeys, EnterThatSubmittedAChatLineDoesNotReopenTheInput) {
  MovementFixture f({"@"});
  // The same press of Enter has just sent the line; treating it as a hotkey as well would bring
  // the input straight back.
  f.hud.chatSubmitted = true;
  f.hud.chatBarVisible = true;
  f.input.keyDown(66);
  f.movement.handleHotkeys();
  EXPECT_EQ(f.hud.countOf("focusChatInput"), 0);
  EXPECT_EQ(f.hud.countOf("openChatInput"), 0);
}

TEST(Hotkeys, HeldKeysWalkOnAndAFreshPressReleasesTheStepLock) {
  MovementFixture f({"...", ".@.", "..."});
  // Holding D and S, no new press: right comes first.
  f.input.keyDown(kD);
  f.input.keyDown(kS);
  // Ends the "just pressed" state while the keys stay down, so the next call sees them as held.
  f.input.endFrame();
  f.movement.handleHotkeys();
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"sendStep 101"}));

  MovementFixture locked({"@."});
  locked.movement.walk().stepLocked = true;
  locked.input.keyDown(kD);
  locked.input.endFrame();
  locked.movement.handleHotkeys();
  EXPECT_TRUE(locked.sent().empty()) << "held, not pressed: still locked";
  // Only letting go and pressing again makes a new press, which lifts the lock.
  locked.input.keyUp(kD);
  locked.input.keyDown(kD);
  locked.movement.handleHotkeys();
  EXPECT_EQ(locked.sent(), (std::vector<std::string>{"sendStep 101"}));
}

}  // namespace
}  // namespace velmar
