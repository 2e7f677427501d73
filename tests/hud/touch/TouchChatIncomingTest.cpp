/*
 * Sends chat messages over the loopback connection and reads the labels they end up as in the
 * touch HUD. The constructor swaps in a factory that builds a MobileGameUI, and the test then
 * waits on the chat history before it looks at the rows, because messages arrive asynchronously.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudLoopback.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "hud/chat/ChatPanel.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar::test {
namespace {

using C = ChatChannel;

// Server chat through the game screen into the touch HUD's rows.
class TouchChatIncoming : public windowtest::HudLoopback {
 protected:
  TouchChatIncoming() {
    // The returned unique_ptr owns the HUD. gameUi is only a borrowed pointer for the tests, valid
    // as long as that owner lives.
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto ui = std::make_unique<MobileGameUI>(context.stage, hudHost, &context.client, context.settings,
                                               context.world, context.avatar);
      gameUi = ui.get();
      return ui;
    };
  }

  ChatPanel& chat() { return *gameUi->chatPanel(); }
  std::vector<std::string> rows() {
    std::vector<std::string> texts;
    for (const auto& child : chat().historyTable()->getChildren()) {
      if (auto* label = dynamic_cast<fw::Label*>(child.get())) texts.push_back(label->getText());
    }
    return texts;
  }
};

TEST_F(TouchChatIncoming, LinesOfTheShownChannelReachTheRowsAndOthersWait) {
  using gametest::msg;
  ASSERT_NE(dynamic_cast<MobileGameUI*>(gameUi), nullptr);
  frames(2);
  chat().setChatChannel(C::GLOBAL);
  gameUi->openChatInput();
  ASSERT_TRUE(rows().empty());

  // The private line comes second in the payload, so once it is in the history the global one
  // before it has been handled too.
  connection->send(mapgen::payloadOf({msg(171).text("[Global] Ann").text("yo"), msg(171).text("Dee").text("psst")}));
  ASSERT_TRUE(waitFor([&] { return chat().history().lines(C::PRIVATE).size() == 1; }));
  EXPECT_EQ(rows(), (std::vector<std::string>{"[#00FF00]Ann[]: yo"}));

  std::vector<gametest::Bytes> burst;
  // With "yo" already stored this makes 31 global lines. The history keeps 25, so "yo" and 0 to 4
  // drop out and 5 to 29 remain.
  for (int i = 0; i < 30; ++i) burst.push_back(msg(171).text("[Global] Bo").text(std::to_string(i)));
  connection->send(mapgen::payloadOf(burst));
  ASSERT_TRUE(waitFor([&] { return chat().history().lines(C::GLOBAL).back() == "[#00FF00]Bo[]: 29"; }));
  const std::vector<std::string> shown = rows();
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown.front(), "[#00FF00]Bo[]: 5");
  EXPECT_EQ(shown.back(), "[#00FF00]Bo[]: 29");
}

}  // namespace
}  // namespace velmar::test
