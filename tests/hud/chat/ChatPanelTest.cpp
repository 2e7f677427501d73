/*
 * Checks the chat panel inside a HUD without a running game: layout, channel tabs, history view,
 * input field and sending. Tests build the HUD through chat(), then act through HUD calls, taps
 * and typed text, and compare the stored channel lines with the labels on screen. ChatSending adds
 * a connection to a fake server and follows a typed line from the field to the packet, the echo in
 * the history and the avatar's speech. The fixture's clock is moved by hand where waiting time
 * matters.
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
#include "SlotWire.h"
#include "framework/core/Application.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "hud/chat/ChatPanel.h"
#include "net/wire/PacketReader.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

// Key codes for key presses. Characters are sent separately through fixture.type(), so pressing a
// key does not by itself enter a letter.
constexpr int kEnter = 66;
constexpr int kA = 29;
constexpr int kControlLeft = 129;

using C = ChatChannel;

// Settings are filled in before the HUD exists, since the expected sizes assume tiles of 64 and
// the echoed lines carry the name Tester.
class ChatPanelTest : public ::testing::Test {
 protected:
  ChatPanelTest() {
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Tester");
  }

  // Builds the HUD if needed, so each test calls this before it uses fixture.hud().
  ChatPanel& chat() {
    fixture.makeHud();
    return *fixture.hud().chatPanel();
  }

  // The rows of the history view, as stored (markup included).
  std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    for (const auto& child : chat().historyTable()->getChildren()) {
      // Children that are not labels are skipped, so the result holds text rows only.
      if (auto* label = dynamic_cast<fw::Label*>(child.get())) rows.push_back(label->getText());
    }
    return rows;
  }

  // Returns the actors themselves, so a comparison with tabButton() checks both the order and that
  // the same buttons are reused.
  std::vector<fw::Actor*> tabColumn() {
    std::vector<fw::Actor*> column;
    for (const auto& child : chat().tabColumn()->getChildren()) column.push_back(child.get());
    return column;
  }

  // Types the characters and then presses Enter. The text is added to whatever the field already
  // holds, so tests that resend refused text press Enter alone.
  void typeLine(const std::u32string& text) {
    fixture.type(text);
    fixture.key(kEnter);
  }

  HudFixture fixture;
};

TEST_F(ChatPanelTest, TheDesktopBarSitsRightOfTheToggleUpToTheSlotPanel) {
  ChatPanel& panel = chat();
  // Uses each actor's own coordinates, which count from its parent: the tab pane is at 2, 2 inside
  // a bar that is itself at 76, 8.
  auto local = [](const fw::Actor& a) { return ActorBounds{a.getX(), a.getY(), a.getWidth(), a.getHeight()}; };
  EXPECT_EQ(local(*panel.chatBar()), (ActorBounds{76, 8, 1186, 200}));
  EXPECT_EQ(local(*panel.tabPane()), (ActorBounds{2, 2, 78, 192}));
  // The history starts 2 after the tab pane, 2 + 78 + 2 = 82, and ends at 82 + 1102 = 1184, 2
  // short of the bar's width of 1186.
  EXPECT_EQ(local(*panel.historyPane()), (ActorBounds{82, 2, 1102, 196}));
  ActorBounds input = local(*panel.inputStack());
  // The input begins at 200, the bar's full height, so it stands on top of the bar and covers no
  // history. Its 44.8 is 0.7 of a 64 tile.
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
  // Compares right edges because the width depends on the name: both end at 1184.
  EXPECT_FLOAT_EQ(box->getX() + box->getWidth(), 82 + 1102);
  EXPECT_FLOAT_EQ(box->getY(), 200 + 44.8f + 2);
  EXPECT_GT(box->getZIndex(), panel.inputStack()->getZIndex());

  fixture.hud().relayout(800, 600);
  // The width is what the fixed parts leave over: 800 - 196 - 76 - 10 = 518. The same sum for a
  // window of 1468 gives the 1186 above.
  EXPECT_EQ(local(*panel.chatBar()), (ActorBounds{76, 8, 800 - 196 - 76 - 10, 200}));
}

TEST_F(ChatPanelTest, ChannelCommandsAreExact) {
  struct Case {
    std::optional<std::string> command;
    std::vector<C> column;
    C shown;
  };
  const std::vector<C> start{C::LOCAL, C::GLOBAL, C::PRIVATE};
  // A tab has a fixed place whatever the order of commands: trade and party go before private,
  // guild after it. Matching is exact in case and blanks, so "party" and "+trade " do nothing, and
  // removing a tab that is not there changes nothing. Only the unsigned "Party" also switches to
  // the channel; "+party" just shows the tab.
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
    // A new HUD for each case, so that a tab shown by one command cannot be left over for the
    // next.
    HudFixture one;
    one.settings.setTileSize(64);
    ChatPanel& panel = *one.makeHud().chatPanel();
    // The view points into the case's own string, which outlives the call. An absent command is
    // passed on as absent, not as an empty string.
    panel.applyChannelCommand(c.command ? std::optional<std::string_view>(*c.command) : std::nullopt);
    std::vector<fw::Actor*> expected;
    for (C channel : c.column) expected.push_back(panel.tabButton(channel));
    std::vector<fw::Actor*> column;
    for (const auto& child : panel.tabColumn()->getChildren()) column.push_back(child.get());
    EXPECT_EQ(column, expected);
    EXPECT_EQ(panel.shownChannel(), c.shown);
    // The checked button and the shown channel are held separately and have to agree.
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
  // Gives the trade view a row, so the empty view after hiding proves that it was refilled from
  // the local channel.
  fixture.hud().addTradeChatLine("Ann: wts sword");

  fixture.hud().applyChannelCommand("-trade");
  EXPECT_EQ(panel.shownChannel(), C::LOCAL);
  EXPECT_TRUE(panel.tabButton(C::LOCAL)->isChecked());
  EXPECT_FALSE(panel.tabButton(C::TRADE)->isChecked());
  EXPECT_TRUE(shownRows().empty());

  // Moves away from local first; otherwise a second fallback caused by the repeated command would
  // go unnoticed.
  fixture.tapCentreOf(*panel.tabButton(C::GLOBAL));
  ASSERT_EQ(panel.shownChannel(), C::GLOBAL);
  fixture.hud().applyChannelCommand("-trade");  // already hidden: nothing
  EXPECT_EQ(panel.shownChannel(), C::GLOBAL);
  EXPECT_TRUE(panel.tabButton(C::GLOBAL)->isChecked());

  // The hidden tab kept its list.
  fixture.hud().applyChannelCommand("+trade");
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

  fixture.hud().addGuildChatLine("Gil: meeting at nine");
  // The guild line goes to its own list and leaves the visible local rows alone.
  EXPECT_EQ(shownRows().size(), 25u);
  fixture.hud().applyChannelCommand("+guild");
  // Called directly because a tap could not reach the button: four tabs of 64 need 256, and the
  // pane is 192 high.
  panel.onTabClicked(C::GUILD);  // below the pane's fold
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"[#00FF00]Gil[]: meeting at nine"}));
}

// Once the channel is full each new line moves the view on by one row: the
// rows that stay are the same labels, and rows, places and scroll end as a
// full refill of the view leaves them, even for a reader scrolled up.
TEST_F(ChatPanelTest, AFullChannelMovesOnByOneRowAsARefillWould) {
  ChatPanel& panel = chat();
  fixture.hud().openChatInput();
  auto say = [&](int i) {
    // Every third line is 200 letters longer, so the compared places and heights come from mixed
    // rows and not from identical ones.
    fixture.hud().addLocalChatLine("Zed: line " + std::to_string(i) + (i % 3 == 0 ? std::string(200, 'w') : ""));
  };
  for (int i = 1; i <= 40; ++i) say(i);
  fw::ScrollPane& pane = *panel.historyPane();
  // Puts the reader far from the bottom. In a full channel a new line still scrolls to the end,
  // unlike in one with room left.
  pane.setScrollPercentY(0.2f);
  pane.updateVisualScroll();
  fw::Actor* staying = panel.historyTable()->getChildren()[1].get();
  say(41);

  // Text, position and height of each row, enough to tell a row that was moved wrongly from one
  // laid out afresh.
  auto places = [&] {
    std::vector<std::tuple<std::string, float, float>> rows;
    for (const auto& child : panel.historyTable()->getChildren()) {
      rows.emplace_back(dynamic_cast<fw::Label&>(*child).getText(), child->getY(), child->getHeight());
    }
    return rows;
  };
  EXPECT_EQ(panel.historyTable()->getChildren()[0].get(), staying);
  // The table's own row count has to drop along with the removed label, or it would grow with each
  // line.
  EXPECT_EQ(panel.historyTable()->getRows(), 25);
  std::vector<std::string> expected(panel.history().lines(C::LOCAL).begin(), panel.history().lines(C::LOCAL).end());
  EXPECT_EQ(shownRows(), expected);
  EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);
  const auto moved = places();
  const float tableHeight = panel.historyTable()->getHeight();

  // The full refill serves as the reference: rows, table height and scroll position taken before
  // it must come out unchanged.
  panel.refillChatHistory();
  EXPECT_EQ(places(), moved);
  EXPECT_FLOAT_EQ(panel.historyTable()->getHeight(), tableHeight);
  EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);
}

TEST(ChatPanelScroll, ANewLineFollowsOnlyAReaderAtTheBottom) {
  const std::string longLine = std::string("Zed: ").append(300, 'w');
  // The limit is inclusive: at 0.95 the reader still counts as being at the bottom, at 0.94 no
  // longer.
  for (auto [percent, follows] : {std::pair{0.94f, false}, std::pair{0.95f, true}}) {
    SCOPED_TRACE(percent);
    HudFixture fixture;
    fixture.settings.setTileSize(64);
    GameUI& hud = fixture.makeHud();
    ChatPanel& panel = *hud.chatPanel();
    hud.openChatInput();
    // Stops at 24 so that the next line still fits. At 25 an old line would fall off, and that
    // case scrolls to the end wherever the reader is.
    for (int i = 0; i < 24; ++i) hud.addLocalChatLine(longLine);
    fw::ScrollPane& pane = *panel.historyPane();
    // The scroll range is only known after layout, so the pane is validated before its maximum is
    // read.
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
      // The offset stays while the content grows, so the percentage falls: for instance 940 of
      // 1000 is 0.94, but 940 of 1040 is about 0.90.
      pane.validate();
      EXPECT_FLOAT_EQ(pane.getScrollY(), scrolled);
      EXPECT_LT(pane.getScrollPercentY(), percent);
    }
  }
}


TEST_F(ChatPanelTest, HidingRemembersWhetherTheInputWasOpen) {
  ChatPanel& panel = chat();
  GameUI& hud = fixture.hud();
  hud.openChatInput();
  ASSERT_TRUE(hud.isChatBarVisible());
  EXPECT_FALSE(panel.inputStack()->isVisible()) << "the first opening shows the bar only";
  EXPECT_TRUE(panel.textInput()->isDisabled());

  hud.focusChatInput();
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel.textInput());
  // Hiding must give up the keyboard focus, or typed keys would still go to a field that cannot be
  // seen.
  hud.hideChatBar();
  EXPECT_FALSE(hud.isChatBarVisible());
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), nullptr);
  // The input was open when the bar was hidden, so this opening brings back the field, enabled and
  // focused.
  hud.openChatInput();
  EXPECT_TRUE(panel.inputStack()->isVisible());
  EXPECT_FALSE(panel.textInput()->isDisabled());
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel.textInput());

  // Closing the input before hiding is what changes the memory: the next opening shows the bar
  // alone and takes no focus.
  hud.closeChatInput();
  hud.hideChatBar();
  hud.openChatInput();
  EXPECT_TRUE(hud.isChatBarVisible());
  EXPECT_FALSE(panel.inputStack()->isVisible());
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), nullptr);

  // A blocked HUD hides the bar.
  hud.setHudBlocked(true);
  EXPECT_FALSE(hud.isChatBarVisible());
}

TEST_F(ChatPanelTest, ATapOnTheHistoryTogglesTheInputButNotOnATabOrTheRecipient) {
  ChatPanel& panel = chat();
  GameUI& hud = fixture.hud();
  hud.openChatInput();
  // The first tap opens the input with focus and the second closes it, so the state left for the
  // tab check below is closed.
  fixture.tapCentreOf(*panel.historyPane());
  EXPECT_TRUE(panel.inputStack()->isVisible());
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel.textInput());
  fixture.tapCentreOf(*panel.historyPane());
  EXPECT_FALSE(panel.inputStack()->isVisible());

  fixture.tapCentreOf(*panel.tabButton(C::GLOBAL));
  EXPECT_EQ(panel.shownChannel(), C::GLOBAL);
  EXPECT_FALSE(panel.inputStack()->isVisible());

  // Opening a private chat sets Bob as recipient and shows his box, which the next tap needs as a
  // target.
  hud.openPrivateChat("Bob");
  ASSERT_TRUE(panel.recipientBox()->isVisible());
  fixture.tapCentreOf(*panel.recipientBox());
  EXPECT_TRUE(panel.inputStack()->isVisible()) << "the recipient box asks for a name, it does not close";
  EXPECT_TRUE(panel.isEnteringRecipient());
  EXPECT_FALSE(panel.recipientBox()->isVisible());
  EXPECT_EQ(panel.placeholderLabel()->getText(), "Enter a name");
}

TEST_F(ChatPanelTest, ControlASelectsAllAndAAloneTypesTheLetter) {
  ChatPanel& panel = chat();
  fixture.hud().focusChatInput();
  fixture.type(U"abc");
  ASSERT_EQ(panel.textInput()->getText(), "abc");
  EXPECT_FALSE(panel.placeholderLabel()->isVisible());
  // The key press by itself adds nothing; the letter comes from the typed character after it, so
  // the text is "abca" and not "abcaa".
  fixture.key(kA);
  fixture.type(U"a");
  EXPECT_EQ(panel.textInput()->getText(), "abca");
  EXPECT_EQ(panel.textInput()->getSelection(), "");

  // Control is held down across the press of A, since the shortcut depends on its state at that
  // moment.
  fixture.app->getInput().keyDown(kControlLeft);
  fixture.key(kA);
  fixture.app->getInput().keyUp(kControlLeft);
  EXPECT_EQ(panel.textInput()->getSelection(), "abca");
}

TEST_F(ChatPanelTest, EnterOnNothingButBlanksAndColourTagsClosesTheInputOnce) {
  ChatPanel& panel = chat();
  GameUI& hud = fixture.hud();
  hud.focusChatInput();
  // Once the tag is removed only blanks remain, which counts as an empty message: nothing is sent
  // to the history and the input closes.
  typeLine(U"  [red]  ");
  EXPECT_FALSE(panel.inputStack()->isVisible());
  EXPECT_TRUE(panel.history().lines(C::LOCAL).empty()) << "nothing echoed";
  // Reading the flag clears it, so a single Enter is reported once and the second call returns
  // false.
  EXPECT_TRUE(hud.consumeChatSubmitted());
  EXPECT_FALSE(hud.consumeChatSubmitted());
}

TEST_F(ChatPanelTest, TheInputIsFortyCharactersAndStartsDisabled) {
  ChatPanel& panel = chat();
  EXPECT_TRUE(panel.textInput()->isDisabled());
  EXPECT_FALSE(panel.textInput()->getFocusTraversal());
  fixture.hud().focusChatInput();
  // Typing 45 letters keeps the first 40; the rest are ignored and the earlier text is not pushed
  // out.
  fixture.type(std::u32string(45, U'x'));
  EXPECT_EQ(panel.textInput()->getText(), std::string(40, 'x'));
  EXPECT_EQ(panel.placeholderLabel()->getText(), "Enter a message");
}

// Sending over loopback: the fixture's client connected to the fake game
// server, the text typed into the stage.
class ChatSending : public ChatPanelTest {
 protected:
  // The connection is made before the HUD is built, and the field gets focus last, so a test can
  // start typing right away.
  void connect() {
    wire.emplace(fixture);
    ASSERT_TRUE(wire->ready());
    panel = &chat();
    fixture.hud().focusChatInput();
  }

  // The chat requests sent since the last call: opcode and string fields.
  std::vector<std::vector<std::string>> sentChat() {
    std::vector<std::vector<std::string>> out;
    for (const auto& payload : wire->sent()) {
      // Other traffic of the client is skipped; only opcodes 150 and 151 are chat.
      if (payload.empty() || (payload[0] != 150 && payload[0] != 151)) continue;
      PacketReader reader(payload.data(), payload.size());
      // The opcode becomes the first field as text and the strings follow until the payload is
      // used up, for example 151, *t, wts sword.
      std::vector<std::string> fields{std::to_string(reader.readU8())};
      while (reader.remaining() > 0) fields.push_back(reader.readString());
      out.push_back(fields);
    }
    return out;
  }
  std::vector<std::string> nextChat() {
    auto sent = sentChat();
    // Unless exactly one request was sent, the count is returned in its place, so a failed
    // comparison shows how many there were. Calling it also empties the list for the next check.
    return sent.size() == 1 ? sent[0] : std::vector<std::string>{"sent " + std::to_string(sent.size())};
  }

  std::vector<std::string> lines(C channel) {
    const auto& list = panel->history().lines(channel);
    return {list.begin(), list.end()};
  }

  // Optional so that a test can drop the connection and make a new one. As a member of the derived
  // class it is destroyed before the fixture it was built on.
  std::optional<SlotWire> wire;
  ChatPanel* panel = nullptr;
};

TEST_F(ChatSending, EachChannelGoesToItsTargetAndIsEchoedAfterwards) {
  connect();
  // The colour tag is removed before sending, so the packet, the echo and the speech all hold
  // "hello x".
  typeLine(U"hello [#ff0000]x");
  EXPECT_EQ(nextChat(), (std::vector<std::string>{"150", "hello x"}));
  EXPECT_EQ(lines(C::LOCAL), (std::vector<std::string>{"[#00FF00]Tester[]: hello x"}));
  EXPECT_EQ(fixture.avatar.getSpeechText(), std::optional<std::string>("hello x"));
  EXPECT_EQ(fixture.avatar.getSpeakerName(), "Tester");
  EXPECT_EQ(fixture.avatar.getSpeechKind(), 0);
  EXPECT_EQ(panel->textInput()->getText(), "");
  EXPECT_TRUE(panel->inputStack()->isVisible()) << "open for the next line";

  struct Case {
    C channel;
    const char* target;
  };
  // Local speech uses opcode 150 with the text alone; these channels use 151 and put a target in
  // front. Echoes go into the history even for guild and party, whose tabs have not been shown.
  for (Case c : {Case{C::GLOBAL, "World"}, Case{C::GUILD, "*g"}, Case{C::PARTY, "party"}}) {
    SCOPED_TRACE(c.target);
    panel->setChatChannel(c.channel);
    fixture.hud().focusChatInput();
    typeLine(U"hi all");
    EXPECT_EQ(nextChat(), (std::vector<std::string>{"151", c.target, "hi all"}));
    EXPECT_EQ(lines(c.channel).size(), 1u);
  }
  EXPECT_EQ(lines(C::PARTY), (std::vector<std::string>{"[#3D6FE0]Tester: hi all[]"}));
  EXPECT_EQ(fixture.avatar.getSpeechText(), std::optional<std::string>("hello x")) << "only local speech is spoken";
}

TEST_F(ChatSending, TradePostsAreThirtySecondsApart) {
  connect();
  panel->setChatChannel(C::TRADE);
  fixture.hud().focusChatInput();
  typeLine(U"wts sword");
  EXPECT_EQ(nextChat(), (std::vector<std::string>{"151", "*t", "wts sword"}));

  // 10 of 30 seconds have passed, so the notice says 20s. The refused text stays in the field, and
  // the later attempts only press Enter.
  fixture.clock.advanceMillis(10'000);
  typeLine(U"wts shield");
  EXPECT_EQ(lines(C::TRADE).back(), "[#4CD964]You can post in trade chat again in 20s.[]");
  EXPECT_EQ(panel->textInput()->getText(), "wts shield");
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel->textInput());

  // In total 29,999 ms have passed. The remaining 1 ms is rounded up to 1s, so the notice does not
  // announce 0s while posting is still refused.
  fixture.clock.advanceMillis(19'999);
  fixture.key(kEnter);
  EXPECT_EQ(lines(C::TRADE).back(), "[#4CD964]You can post in trade chat again in 1s.[]") << "1 ms left";

  // Setting the wall clock back does not lengthen the wait.
  fixture.clock.setMillis(fixture.clock.currentTimeMillis() - 3'600'000);
  // One million nanoseconds are the missing millisecond. The wait is over although the wall clock
  // now stands an hour earlier, so it has to be measured on the steadily running time.
  fixture.clock.advanceNanos(1'000'000);
  fixture.key(kEnter);
  // A single request since the first post also shows that the two refused attempts sent nothing.
  EXPECT_EQ(nextChat(), (std::vector<std::string>{"151", "*t", "wts shield"}));
  EXPECT_EQ(lines(C::TRADE).back(), "[#4CD964]Tester: wts shield[]");
}

TEST_F(ChatSending, APrivateMessageNeedsARecipientOfAtMostFifteenCharacters) {
  connect();
  // Clicking the private tab without a recipient turns the field into a name prompt, so the next
  // line is taken as a name and not as a message.
  panel->onTabClicked(C::PRIVATE);
  EXPECT_TRUE(panel->isEnteringRecipient());
  EXPECT_EQ(panel->placeholderLabel()->getText(), "Enter a name");
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel->textInput());

  // Of these 20 letters the first 15 are kept, up to "o". The field then returns to message entry
  // and is emptied.
  typeLine(U"Abcdefghijklmnopqrst");
  EXPECT_EQ(panel->recipient(), std::optional<std::string>("Abcdefghijklmno"));
  EXPECT_FALSE(panel->isEnteringRecipient());
  EXPECT_TRUE(panel->recipientBox()->isVisible());
  EXPECT_EQ(panel->recipientLabel()->getText(), "Chat with: Abcdefghijklmno");
  EXPECT_EQ(panel->textInput()->getText(), "");

  typeLine(U"psst");
  // The only request is the message itself: entering the name sends nothing to the server.
  EXPECT_EQ(nextChat(), (std::vector<std::string>{"151", "Abcdefghijklmno", "psst"}));
  EXPECT_EQ(lines(C::PRIVATE), (std::vector<std::string>{"[#00FF00]Tester[]: psst"}));
}

TEST_F(ChatSending, APrivateMessageWithoutARecipientIsDroppedAndANameAskedFor) {
  connect();
  // Selects the channel without the name prompt that a tab click brings, so the first line really
  // is handled as a message.
  panel->setChatChannel(C::PRIVATE);
  fixture.hud().focusChatInput();
  typeLine(U"lost words");
  EXPECT_TRUE(panel->isEnteringRecipient());
  // Here the text is discarded, unlike a refused trade post: left in the field, it would be taken
  // as the name on the next Enter.
  EXPECT_EQ(panel->textInput()->getText(), "");
  EXPECT_EQ(panel->placeholderLabel()->getText(), "Enter a name");
  EXPECT_TRUE(lines(C::PRIVATE).empty());
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), panel->textInput());
}

TEST_F(ChatSending, WithTheServerGoneTheTextStaysAndNothingIsEchoed) {
  connect();
  fixture.client.disconnect();
  panel->setChatChannel(C::TRADE);
  fixture.hud().focusChatInput();
  typeLine(U"wts sword");
  // The notice goes to the channel in use and takes its colour, so it is green in trade and plain
  // in local below.
  EXPECT_EQ(lines(C::TRADE), (std::vector<std::string>{"[#4CD964]Message not sent.[]"}));
  EXPECT_EQ(panel->textInput()->getText(), "wts sword");

  // No trade stamp: a connection back, and the same text goes at once.
  wire.reset();
  wire.emplace(fixture);
  ASSERT_TRUE(wire->ready());
  // The kept text goes out without typing it again. Had the failed attempt counted as a post, the
  // 30 second wait would hold it back.
  fixture.key(kEnter);
  EXPECT_EQ(nextChat(), (std::vector<std::string>{"151", "*t", "wts sword"}));

  panel->setChatChannel(C::LOCAL);
  fixture.client.disconnect();
  fixture.hud().focusChatInput();
  typeLine(U"anyone?");
  EXPECT_EQ(lines(C::LOCAL), (std::vector<std::string>{"Message not sent."}));
  // A failed local line gives the avatar no speech either, because echo and speech follow only a
  // successful send.
  EXPECT_FALSE(fixture.avatar.getSpeechText().has_value());
}

}  // namespace
}  // namespace velmar::test
