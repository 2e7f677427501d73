/*
 * Drives the chat panel of a freshly built HUD and checks its layout, its channel tabs, its stored
 * lines and its scrolling. Lines and commands go in through the HUD or the panel, and the results
 * are read back from the widget tree and the per-channel history. A line reaches the visible rows
 * at once only when its channel is the shown one; otherwise it waits in the history until that tab
 * is selected. Settings are changed before the HUD is built, since the expected sizes follow from
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeGameServer.h"
#include "HudFixture.h"
#include "framework/core/Application.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "hud/ChatPanel.h"
#include "net/PacketReader.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

constexpr int kEnter = 66;
constexpr int kA = 29;
constexpr int kControlLeft = 129;

using C = ChatChannel;

// Holds one HUD per test. The tests that need a fresh HUD for each case or threshold build their
// own fixture in a loop instead.
class ChatPanelTest : public ::testing::Test {
 protected:
  ChatPanelTest() {
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Tester");
  }

  // Also called through shownRows() and tabColumn() while a test still holds an earlier reference,
  // so the tests count on repeated calls yielding the same panel.
  ChatPanel& chat() {
    fixture.makeHud();
    return *fixture.hud().chatPanel();
  }

  // The rows of the history view, as stored (markup included).
  std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    for (const auto& child : chat().historyTable()->getChildren()) {
      // Children that are not labels are passed over, so only text rows are compared.
      if (auto* label = dynamic_cast<fw::Label*>(child.get())) rows.push_back(label->getText());
    }
    return rows;
  }

  // The buttons in child order, as plain pointers: comparing them checks both which tabs are
  // present and their order.
  std::vector<fw::Actor*> tabColumn() {
    std::vector<fw::Actor*> column;
    for (const auto& child : chat().tabColumn()->getChildren()) column.push_back(child.get());
    return column;
  }

  void typeLine(const std::u32string& text) {
    fixture.type(text);
    fixture.key(kEnter);
  }

  HudFixture fixture;
};

TEST_F(ChatPanelTest, TheDesktopBarSitsRightOfTheToggleUpToTheSlotPanel) {
  ChatPanel& panel = chat();
  auto local = [](const fw::Actor& a) { return ActorBounds{a.getX(), a.getY(), a.getWidth(), a.getHeight()}; };
  // Positions are relative to each actor's parent. Across the bar, the tabs end at 2 + 78 = 80,
  // the history starts at 82 and ends at 82 + 1102 = 1184, 2 short of the bar's 1186.
  EXPECT_EQ(local(*panel.chatBar()), (ActorBounds{76, 8, 1186, 200}));
  EXPECT_EQ(local(*panel.tabPane()), (ActorBounds{2, 2, 78, 192}));
  EXPECT_EQ(local(*panel.historyPane()), (ActorBounds{82, 2, 1102, 196}));
  ActorBounds input = local(*panel.inputStack());
  EXPECT_EQ(std::tuple(input.x, input.y, input.width), std::tuple(82.f, 200.f, 1102.f));
  EXPECT_FLOAT_EQ(input.height, 44.8f);
  EXPECT_FLOAT_EQ(panel.textInput()->getWidth(), 1102);

  // Every tab cell is one tile.
  for (fw::Actor* tab : tabColumn()) EXPECT_EQ(std::pair(tab->getWidth(), tab->getHeight()), std::pair(64.f, 64.f));

  // The recipient box: at least two tiles wide, right-aligned with the input, 2 above it.
  panel.openPrivateChat("Bob");
  fw::Container* box = panel.recipientBox();
  ASSERT_TRUE(box->isVisible());
  EXPECT_GE(box->getWidth(), 128);
  EXPECT_GE(box->getHeight(), 44.8f);
  EXPECT_FLOAT_EQ(box->getX() + box->getWidth(), 82 + 1102);
  EXPECT_FLOAT_EQ(box->getY(), 200 + 44.8f + 2);
  // The higher index draws the box over the input rather than under it.
  EXPECT_GT(box->getZIndex(), panel.inputStack()->getZIndex());

  fixture.hud().relayout(800, 600);
  // The width follows the screen while the left edge and height stay: 800 - 196 - 76 - 10 = 518.
  EXPECT_EQ(local(*panel.chatBar()), (ActorBounds{76, 8, 800 - 196 - 76 - 10, 200}));
}

// A plus adds a tab without switching to it, whereas the bare "Party" adds it and shows it.
// Matching is by exact text, so another case, a trailing space, an empty command or none at all
// changes nothing.
TEST_F(ChatPanelTest, ChannelCommandsAreExact) {
  struct Case {
    std::optional<std::string> command;
    std::vector<C> column;
    C shown;
  };
  const std::vector<C> start{C::LOCAL, C::GLOBAL, C::PRIVATE};
  const Case cases[] = {
      {"+trade", {C::LOCAL, C::GLOBAL, C::TRADE, C::PRIVATE}, C::LOCAL},
      {"+party", {C::LOCAL, C::GLOBAL, C::PARTY, C::PRIVATE}, C::LOCAL},
      {"+guild", {C::LOCAL, C::GLOBAL, C::PRIVATE, C::GUILD}, C::LOCAL},
      {"-trade", start, C::LOCAL},
      {"-party", start, C::LOCAL},
      {"-guild", start, C::LOCAL},
      {"Party", {C::LOCAL, C::GLOBAL, C::PARTY, C::PRIVATE}, C::PARTY},
      {"party", start, C::LOCAL},
      {"+Trade", start, C::LOCAL},
      {"+trade ", start, C::LOCAL},
      {"", start, C::LOCAL},
      {std::nullopt, start, C::LOCAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.value_or("(null)"));
    // A new HUD for each case, so that a tab added by one command is not in the next case's
    // column.
    HudFixture one;
    one.settings.setTileSize(64);
    ChatPanel& panel = *one.makeHud().chatPanel();
    panel.applyChannelCommand(c.command ? std::optional<std::string_view>(*c.command) : std::nullopt);
    std::vector<fw::Actor*> expected;
    for (C channel : c.column) expected.push_back(panel.tabButton(channel));
    std::vector<fw::Actor*> column;
    for (const auto& child : panel.tabColumn()->getChildren()) column.push_back(child.get());
    EXPECT_EQ(column, expected);
    EXPECT_EQ(panel.shownChannel(), c.shown);
    EXPECT_EQ(panel.tabGroup().getChecked(), panel.tabButton(c.shown));
  }
}

TEST_F(ChatPanelTest, HidingTheShownTabFallsBackToLocalOnce) {
  ChatPanel& panel = chat();
  fixture.hud().applyChannelCommand("+trade");
  fixture.hud().applyChannelCommand("+guild");
  EXPECT_EQ(tabColumn(), (std::vector<fw::Actor*>{panel.tabButton(C::LOCAL), panel.tabButton(C::GLOBAL),
                                                  panel.tabButton(C::TRADE), panel.tabButton(C::PRIVATE),
                                                  panel.tabButton(C::GUILD)}));
  fixture.hud().openChatInput();
  fixture.tapCentreOf(*panel.tabButton(C::TRADE));
  ASSERT_EQ(panel.shownChannel(), C::TRADE);
  EXPECT_TRUE(panel.tabButton(C::TRADE)->isChecked());
  fixture.hud().addTradeChatLine("Ann: wts sword");

  fixture.hud().applyChannelCommand("-trade");
  EXPECT_EQ(panel.shownChannel(), C::LOCAL);
  EXPECT_TRUE(panel.tabButton(C::LOCAL)->isChecked());
  EXPECT_FALSE(panel.tabButton(C::TRADE)->isChecked());
  // The view now shows the local channel, which has received no line; the trade line must not
  // linger.
  EXPECT_TRUE(shownRows().empty());

  fixture.tapCentreOf(*panel.tabButton(C::GLOBAL));
  ASSERT_EQ(panel.shownChannel(), C::GLOBAL);
  // A reader on the global tab must not be thrown back to local by hiding a tab that is not there.
  fixture.hud().applyChannelCommand("-trade");  // already hidden: nothing
  EXPECT_EQ(panel.shownChannel(), C::GLOBAL);
  EXPECT_TRUE(panel.tabButton(C::GLOBAL)->isChecked());

  // The hidden tab kept its list.
  fixture.hud().applyChannelCommand("+trade");
  // Adding the tab again does not select it, so the tap is needed to bring its list into view.
  fixture.tapCentreOf(*panel.tabButton(C::TRADE));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"[#4CD964]Ann: wts sword[]"}));
}

TEST_F(ChatPanelTest, TheViewHoldsTheLastTwentyFiveLinesAndHiddenChannelsWaitForTheirTab) {
  ChatPanel& panel = chat();
  fixture.hud().openChatInput();
  for (int i = 1; i <= 26; ++i) fixture.hud().addLocalChatLine("Zed: line " + std::to_string(i));
  std::vector<std::string> expected;
  for (int i = 2; i <= 26; ++i) expected.push_back("[#00FF00]Zed[]: line " + std::to_string(i));
  EXPECT_EQ(shownRows(), expected);
  EXPECT_EQ(std::vector<std::string>(panel.history().lines(C::LOCAL).begin(), panel.history().lines(C::LOCAL).end()),
            expected);

  // The guild tab is not in the column yet, so the 25 local rows stay as they are.
  fixture.hud().addGuildChatLine("Gil: meeting at nine");
  EXPECT_EQ(shownRows().size(), 25u);
  fixture.hud().applyChannelCommand("+guild");
  // The pane is 192 high and holds three tabs of 64; guild is the fourth, so the handler is called
  // directly instead of tapping.
  panel.onTabClicked(C::GUILD);  // below the pane's fold
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"[#00FF00]Gil[]: meeting at nine"}));
}

// Brackets the threshold: at 94 % of the scroll range a new line leaves the view alone, at 95 % it
// pulls the view to the end.
TEST(ChatPanelScroll, ANewLineFollowsOnlyAReaderAtTheBottom) {
  const std::string longLine = "Zed: " + std::string(300, 'w');
  for (auto [percent, follows] : {std::pair{0.94f, false}, std::pair{0.95f, true}}) {
    SCOPED_TRACE(percent);
    HudFixture fixture;
    fixture.settings.setTileSize(64);
    GameUI& hud = fixture.makeHud();
    ChatPanel& panel = *hud.chatPanel();
    hud.openChatInput();
    for (int i = 0; i < 24; ++i) hud.addLocalChatLine(longLine);
    fw::ScrollPane& pane = *panel.historyPane();
    // Lays the pane out now, since no frame runs here to do it before the scroll range is read.
    pane.validate();
    ASSERT_GT(pane.getMaxY(), 0);
    EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1) << "a reader at the bottom follows";

    pane.setScrollPercentY(percent);
    pane.updateVisualScroll();
    const float scrolled = pane.getScrollY();
    hud.addLocalChatLine(longLine);  // the 25th: no line falls off
    ASSERT_EQ(panel.history().lines(C::LOCAL).size(), 25u);
    if (follows) {
      EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);
      EXPECT_GT(pane.getScrollY(), scrolled);
    } else {
      pane.validate();
      EXPECT_FLOAT_EQ(pane.getScrollY(), scrolled);
      // The offset stays while the range grows, so the share falls: 940 of 1000 is 0.94, but 940
      // of 1040 is about 0.90.
      EXPECT_LT(pane.getScrollPercentY(), percent);
    }
  }
}

}  // namespace
}  // namespace velmar::test
