/*
 * Sends server messages over a loopback connection and checks what the running game screen does
 * with them in the chat panel, then checks how the chat key and a map touch open and close the
 * input. Messages arrive asynchronously, so each send is followed by a wait before results are
 * read. Key and touch tests advance whole frames instead, because input takes effect as frames
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudLoopback.h"
#include "core/KeyAction.h"
#include "core/KeyBindings.h"
#include "framework/scene/Stack.h"
#include "framework/scene/TextField.h"
#include "hud/chat/ChatPanel.h"

namespace velmar::test {
namespace {

using C = ChatChannel;

// Server chat through the game screen into the real HUD.
class ChatIncoming : public windowtest::HudLoopback {
 protected:
  ChatPanel& chat() { return *gameUi->chatPanel(); }
  // Copies the channel's lines into a vector so they can be compared with a literal list.
  std::vector<std::string> lines(C channel) {
    const auto& list = chat().history().lines(channel);
    return {list.begin(), list.end()};
  }
  // Waits for at least the given number, since more lines may arrive between two polls.
  bool waitForLines(C channel, size_t count) {
    return waitFor([&] { return chat().history().lines(channel).size() >= count; });
  }
};

TEST_F(ChatIncoming, ServerLinesReachTheirChannelsByMessageAndPrefix) {
  using gametest::msg;
  connection->send(mapgen::payloadOf({msg(171).text("[Party] Carl").text("hi")}));
  ASSERT_TRUE(waitForLines(C::PARTY, 1));
  EXPECT_EQ(lines(C::PARTY), (std::vector<std::string>{"[#3D6FE0]Carl: hi[]"}));

  connection->send(mapgen::payloadOf({msg(171).text("[Global] Ann").text("yo"),
                                      msg(171).text("[Trade] Bo").text("wts [axe]"),
                                      msg(171).text("Dee").text("psst"), msg(169).text("Gil").text("meet")}));
  // The guild message is last in the payload, so once its line is there the three before it have
  // been handled too.
  ASSERT_TRUE(waitForLines(C::GUILD, 1));
  EXPECT_EQ(lines(C::GLOBAL), (std::vector<std::string>{"[#00FF00]Ann[]: yo"}));
  // Trade and party colour the whole line, the other channels only the name. The opening bracket
  // of the message is doubled so that markup shows it as text instead of reading a tag.
  EXPECT_EQ(lines(C::TRADE), (std::vector<std::string>{"[#4CD964]Bo: wts [[axe][]"}));
  EXPECT_EQ(lines(C::PRIVATE), (std::vector<std::string>{"[#00FF00]Dee[]: psst"}));
  EXPECT_EQ(lines(C::GUILD), (std::vector<std::string>{"[#00FF00]Gil[]: meet"}));
  EXPECT_TRUE(lines(C::LOCAL).empty());

  // A visible creature speaks into the local channel.
  connection->send(mapgen::payloadOf({creatureAppears(8, 15, 10)}));
  // The speech message carries only id 8, and the name Orc comes from the creature, so the
  // creature has to be in the world first.
  ASSERT_TRUE(waitFor([&] { return game.current()->world().findCreature(8) != nullptr; }));
  connection->send(mapgen::payloadOf({msg(170).u8(8).text("grr")}));
  ASSERT_TRUE(waitForLines(C::LOCAL, 1));
  EXPECT_EQ(lines(C::LOCAL), (std::vector<std::string>{"[#00FF00]Orc[]: grr"}));

  // The trade line above was stored although its tab is still hidden.
  EXPECT_FALSE(chat().history().isTabVisible(C::TRADE));
  connection->send(mapgen::payloadOf({msg(186).text("+trade")}));
  ASSERT_TRUE(waitFor([&] { return chat().history().isTabVisible(C::TRADE); }));
}

TEST_F(ChatIncoming, TheEnterThatClosesTheInputDoesNotReopenItAndAMapTouchCloses) {
  // Read from the bindings because the same press has to act both as submit in the field and as
  // the hotkey that opens it.
  const int chatKey = KeyBindings::getKey(KeyAction::CHAT);
  gameUi->openChatInput();
  gameUi->focusChatInput();
  frames(2);
  ASSERT_EQ(stage().getKeyboardFocus(), chat().textInput());

  app->getInput().keyDown(chatKey);
  frames(2);
  app->getInput().keyUp(chatKey);
  frames(2);
  EXPECT_FALSE(chat().inputStack()->isVisible()) << "the hotkey pass of that frame saw the submitted flag";
  // The flag has already been used up; if it were still set, the next press could be swallowed.
  EXPECT_FALSE(gameUi->consumeChatSubmitted());

  app->getInput().keyDown(chatKey);
  frames(2);
  app->getInput().keyUp(chatKey);
  EXPECT_TRUE(chat().inputStack()->isVisible()) << "the next press opens it again";
  EXPECT_EQ(stage().getKeyboardFocus(), chat().textInput());

  // A touch on the map, well away from the HUD.
  app->getInput().touchDown(720, 400, 0, 0);
  app->getInput().touchUp(720, 400, 0, 0);
  frames(1);
  EXPECT_FALSE(chat().inputStack()->isVisible());
  // Only the input closes; the bar with the history stays.
  EXPECT_TRUE(gameUi->isChatBarVisible());
}

}  // namespace
}  // namespace velmar::test
