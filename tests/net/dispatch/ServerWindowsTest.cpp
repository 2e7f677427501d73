/*
 * Checks the windows that server messages open, change and close: the NPC dialogue, the shop entry
 * and the hud windows. Feeding a message updates the dispatcher's own dialogue state at once and
 * posts tasks, which runTasks() later runs against the screen. Many tests therefore check both
 * sides, the state right after feeding and the calls after the tasks. Messages sent to the server
 * by a reply are recorded without running tasks.
 */
#include "DispatchTestSupport.h"

namespace velmar::dispatchtest {
namespace {

Bytes npcDialog(const std::string& name, const std::vector<std::string>& lines) {
  MessageBytes m = msg(174).text(name).u8(static_cast<int>(lines.size()));
  for (const auto& l : lines) m.text(l);
  return m;
}

Bytes npcReplies(const std::vector<std::string>& replies) {
  MessageBytes m = msg(172).u8(static_cast<int>(replies.size()));
  for (const auto& r : replies) m.text(r);
  return m;
}

class ServerWindowsTest : public DispatchFixture {};

TEST_F(ServerWindowsTest, DialogueOpensOnceAndLaterMessagesUpdateItInPlace) {
  feed({npcDialog("Mira", {"Hello", "Welcome"}), npcReplies({"Trade", "Bye"})});
  EXPECT_EQ(runTasks(), Calls({"npc.show(Mira,[Hello|Welcome],[])", "onNpcDialogOpened()",
                               "npc.update(Mira,[Hello|Welcome],[Trade|Bye])", "npc.bringToFront()"}));
  feed({npcDialog("Mira", {"Again"})});
  // A new dialogue message clears the earlier replies, so Trade and Bye are gone, but the open
  // window is updated and not shown again.
  EXPECT_EQ(runTasks(), Calls({"npc.update(Mira,[Again],[])", "npc.bringToFront()"}));
}

TEST_F(ServerWindowsTest, EachPostedTaskCarriesTheDialogueAsItWasWhenPosted) {
  // Both replies messages are decoded before the render thread runs either task.
  feed({npcDialog("Mira", {"Hi"}), npcReplies({"first"}), npcReplies({"second", "third"})});
  // If a task looked up the dialogue only when it ran, the first update would already show second
  // and third.
  EXPECT_EQ(runTasks(), Calls({"npc.show(Mira,[Hi],[])", "onNpcDialogOpened()", "npc.update(Mira,[Hi],[first])",
                               "npc.bringToFront()", "npc.update(Mira,[Hi],[second|third])", "npc.bringToFront()"}));
  // The echo uses the replies the window shows.
  screen.npcReply(2);
  // Reply numbers count from 1, so 2 means third, the second entry of the list.
  EXPECT_EQ(rec.take(), Calls({"onOwnMessageEcho(third)", "send.npcReply(2)"}));
}

TEST_F(ServerWindowsTest, RepliesWithoutADialogueOpenAnEmptyOne) {
  feed({npcReplies({"Yes"})});
  EXPECT_EQ(runTasks(), Calls({"npc.show(,[],[Yes])", "onNpcDialogOpened()"}));
  ASSERT_TRUE(dispatcher().windows().currentNpcDialog());
  EXPECT_EQ(dispatcher().windows().currentNpcDialog()->replies, std::vector<std::string>({"Yes"}));
}

TEST_F(ServerWindowsTest, ReplyNumbersEchoFarewellReplyOrNothing) {
  feed({npcDialog("Mira", {"Hi"}), npcReplies({"Trade"})});
  runTasks();
  screen.npcReply(5);  // beyond the list: no echo, still sent
  screen.npcReply(1);
  EXPECT_EQ(rec.take(), Calls({"send.npcReply(5)", "onOwnMessageEcho(Trade)", "send.npcReply(1)"}));
  // Reply 0 is the farewell: it echoes a fixed text, is sent like the others and then closes the
  // dialogue.
  screen.npcReply(0);
  EXPECT_EQ(rec.take(), Calls({"onOwnMessageEcho(en:id_npc_farewell)", "send.npcReply(0)"}));
  EXPECT_EQ(runTasks(), Calls({"npc.close()"}));
  EXPECT_FALSE(dispatcher().windows().currentNpcDialog());
  // The window reports its closing; the screen learns of it then.
  screen.npcClosed();
  EXPECT_EQ(runTasks(), Calls({"onNpcDialogClosed()"}));
}

TEST_F(ServerWindowsTest, FarewellActionSendsZeroAndCloses) {
  feed({npcDialog("Mira", {"Hi"})});
  runTasks();
  screen.npcFarewell();
  // Unlike reply 0 from the list, this action sends the farewell without an echo.
  EXPECT_EQ(rec.take(), Calls({"send.npcReply(0)"}));
  EXPECT_EQ(runTasks(), Calls({"npc.close()"}));
}

TEST_F(ServerWindowsTest, CloseWithoutAWindowOnlyForgetsAndTellsTheScreen) {
  // Off the game screen the dialogue is remembered but no window is made. The later close then has
  // no window that could report its closing, so the screen is told directly.
  ui.onGameScreen = false;
  feed({npcDialog("Mira", {"Hi"})});
  runTasks();  // not on the game screen: no window
  ui.onGameScreen = true;
  feed({msg(173)});
  EXPECT_FALSE(dispatcher().windows().currentNpcDialog());
  EXPECT_EQ(runTasks(), Calls({"onNpcDialogClosed()"}));
}

TEST_F(ServerWindowsTest, DialogueOpenedAfterACloseInTheSameFrameSurvives) {
  feed({npcDialog("A", {"1"})});
  runTasks();
  feed({msg(173), npcDialog("B", {"2"})});
  // The close task for A runs when B is already the current dialogue, and it must not clear B.
  EXPECT_EQ(dispatcher().windows().currentNpcDialog()->npcName, "B");
  EXPECT_EQ(runTasks(), Calls({"npc.close()", "npc.show(B,[2],[])", "onNpcDialogOpened()"}));
}

TEST_F(ServerWindowsTest, PlayerResetAfterALeaveRequestStartsTheShopEntryOnce) {
  // The mark makes the next reset begin a shop entry even without a usable sprite, and that reset
  // uses it up. After that, the sprite under the player decides.
  client->markLeavingShop();
  feed({msg(176)});
  EXPECT_EQ(runTasks(), Calls({"beginShopEntry(100,200,7)", "onNpcDialogClosed()"}));
  EXPECT_FALSE(client->isLeavingShop());
  // Next reset: no usable sprite under the player, no teleport since.
  feed({msg(176)});
  EXPECT_EQ(runTasks(), Calls({"closeOutfitShopWindow()", "endShopEntry()", "onNpcDialogClosed()"}));
  screen.usableSprite = true;
  feed({msg(176)});
  EXPECT_EQ(runTasks(), Calls({"beginShopEntry(100,200,7)", "onNpcDialogClosed()"}));
}

TEST_F(ServerWindowsTest, TeleportAfterThePlayerResetEndsTheShopEntry) {
  screen.usableSprite = true;
  // Both messages are read before the tasks run, so the teleport counts although it comes after
  // the reset. It outweighs the usable sprite, which alone would begin an entry.
  feed({msg(176), msg(105).u16(1).u16(2).u8(3)});
  Calls calls = runTasks();
  EXPECT_EQ(calls[0], "closeOutfitShopWindow()");
  EXPECT_EQ(calls[1], "endShopEntry()");
}

TEST_F(ServerWindowsTest, CloseAllOnAUsableTileOnlyLeavesTheShop) {
  screen.onUsableTile = true;
  feed({msg(76).u8(0)});
  // On a usable tile no window is closed here; the client just marks that it is leaving and asks
  // the server.
  EXPECT_EQ(runTasks(), Calls({"send.markLeavingShop()", "send.leaveShop()"}));
}

TEST_F(ServerWindowsTest, CloseAllClosesAnOpenShopWindowToo) {
  screen.hud.shopOpen = true;
  screen.hasHud = true;
  feed({msg(75).u8(0)});
  EXPECT_EQ(runTasks(), Calls({"menu.dismiss()", "hud.hideTradeWindow()", "hud.closeShopWindow()",
                               "closeOutfitShopWindow()", "hud.setHudBlocked(0)", "onNpcDialogClosed()"}));
}

TEST_F(ServerWindowsTest, HudTasksWaitForTheHud) {
  screen.hasHud = false;
  feed({msg(178).u8(1).u16(2).u8(3), msg(202).u8(0).text("x").u8(0)});
  EXPECT_TRUE(runTasks().empty());
}

TEST_F(ServerWindowsTest, SayLocallySendsAtOnce) {
  dispatcher().windows().sayLocally("hello");
  // The speech is recorded without running any tasks, so it does not wait for the render thread.
  EXPECT_EQ(rec.take(), Calls({"send.speech(hello)"}));
}

TEST_F(ServerWindowsTest, DisconnectClosesTheDialogue) {
  feed({npcDialog("Mira", {"Hi"})});
  runTasks();
  client->disconnect();
  EXPECT_FALSE(dispatcher().windows().currentNpcDialog());
  Calls calls = runTasks();
  // Only the presence of the close call is checked, so other calls made on disconnect do not
  // affect this test.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "npc.close()"), calls.end());
}

}  // namespace
}  // namespace velmar::dispatchtest
