/*
 * Drives the touch HUD's chat through its public calls and checks the resulting geometry, rows and
 * scroll position. Lines go into a per-channel history, and the history table holds labels for the
 * shown channel, which the scroll pane then clips and scrolls. Most tests lay the HUD out first
 * and open the chat bar after that, since the expected numbers belong to a given stage size. The
 * later tests cover the rest of the touch layout: which changes trigger a new pass, where the
 * counters go, the creature bar and the shared scroll style.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Drawable.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "hud/chat/ChatPanel.h"
#include "hud/slots/SlotBar.h"
#include "hud/status/CounterBar.h"
#include "hud/touch/MobileGameUI.h"
#include "hud/touch/TouchChatRows.h"
#include "hud/touch/TouchHudStatics.h"

namespace velmar::test {
namespace {

constexpr float kTolerance = 0.01f;
// A 64 pixel tile at this zoom is 93.75 wide on the stage.
constexpr float kLandscapeZoom = 1.46484375f;

// The chat's parts on the stage, and each row's wrap width.
std::string dumpChat(ChatPanel& panel) {
  // The dumps are compared as whole strings, so a change in position, size, scale or visibility of
  // one part is enough to fail. The stream prints six significant digits, which hides smaller
  // rounding differences between two layouts.
  std::ostringstream out;
  auto put = [&](const char* name, const fw::Actor* actor) {
    if (actor == nullptr) return;
    const ActorBounds b = HudFixture::bounds(*actor);
    out << name << " (" << b.x << ", " << b.y << ") " << b.width << " x " << b.height << " scale "
        << actor->getScaleX() << (actor->isVisible() ? "" : " hidden") << "\n";
  };
  put("bar", panel.chatBar());
  put("tabs", panel.tabPane());
  put("history", panel.historyPane());
  put("input", panel.inputStack());
  put("recipient", panel.recipientBox());
  for (const auto& child : panel.historyTable()->getChildren()) {
    if (auto* row = dynamic_cast<fw::Label*>(child.get())) out << "row " << row->getWidth() << " " << row->getPrefHeight() << "\n";
  }
  return out.str();
}

// The stage's visible actors (hidden ones keep the size of the stage they
// were made on).
std::string shownBounds(const HudFixture& fixture) {
  // Works on the text of dumpBounds, one actor per line, and drops the lines that carry the "
  // hidden" mark.
  std::istringstream all(fixture.dumpBounds());
  std::string shown;
  for (std::string line; std::getline(all, line);) {
    if (line.find(" hidden") == std::string::npos) shown += line + "\n";
  }
  return shown;
}

class TouchChat : public ::testing::Test {
 protected:
  TouchChat() : fixture(fw::ApplicationType::iOS, 1334, 750) {
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Tester");
  }

  // Lines are added through one call and read back through another, so the tests depend on
  // makeTouchHud handing out the same HUD each time for one fixture.
  MobileGameUI& hud() { return fixture.makeTouchHud(false); }
  ChatPanel& chat() { return *hud().chatPanel(); }

  std::vector<fw::Label*> rows() {
    std::vector<fw::Label*> labels;
    for (const auto& child : chat().historyTable()->getChildren()) {
      if (auto* label = dynamic_cast<fw::Label*>(child.get())) labels.push_back(label);
    }
    return labels;
  }

  std::vector<std::string> rowTexts() {
    std::vector<std::string> texts;
    for (fw::Label* label : rows()) texts.push_back(label->getText());
    return texts;
  }

  // Enough long lines to overflow the history view.
  void fill(ChatChannel channel, int count, const std::string& prefix = "Ann: line ") {
    // The tests stay below the 25 lines a channel keeps, so none of these is pushed out while the
    // test runs. The text before the colon is taken as the speaker.
    for (int i = 0; i < count; ++i) {
      const std::string line = prefix + std::to_string(i) +
                               " with words enough to wrap onto a second row of the history view, and then"
                               " some more words so that even a wide view wraps it";
      switch (channel) {
        case ChatChannel::LOCAL: hud().addLocalChatLine(line); break;
        case ChatChannel::GLOBAL: hud().addGlobalChatLine(line); break;
        case ChatChannel::TRADE: hud().addTradeChatLine(line); break;
        default: hud().addPrivateChatLine(line); break;
      }
    }
  }

  void open() {
    hud().relayout(1334, 750);
    hud().openChatInput();
  }

  HudFixture fixture;
};

TEST_F(TouchChat, TheOpenBarSitsBetweenTheSidePanelsOrAboveTheBottomPanel) {
  // The landscape bar starts 4 beyond the side panel, 321.375 + 4 = 325.375, and leaves the same
  // margin on the right: 1334 - 2 * 325.375 = 683.25. In portrait it spans the stage less 4 on
  // each side, 750 - 8 = 742, and starts 10 above T. The history is half the stage height in
  // landscape (375) and 3.5 N in portrait (328.125).
  struct Case {
    const char* name;
    int width, height;
    float x, y, barWidth, historyHeight, inputHeight, inputScale, left, tabScale;
  };
  // Landscape: N 103.125, P 321.375; portrait: N 93.75, T 572.5.
  const Case cases[] = {
      {"landscape", 1334, 750, 325.375f, 4, 683.25f, 375, 87.65625f, 1.8f, 125.125f, 1.611328125f},
      {"portrait", 750, 1334, 4, 582.5f, 742, 328.125f, 89.0625f, 2, 117.75f, kLandscapeZoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudFixture sized(fw::ApplicationType::iOS, c.width, c.height);
    sized.settings.setTileSize(64);
    MobileGameUI& ui = sized.makeTouchHud(false);
    ui.relayout(c.width, c.height);
    ui.openChatInput();
    ChatPanel& panel = *ui.chatPanel();
    const ActorBounds bar = HudFixture::bounds(*panel.chatBar());
    EXPECT_NEAR(bar.x, c.x, kTolerance);
    EXPECT_NEAR(bar.y, c.y, kTolerance);
    EXPECT_NEAR(bar.width, c.barWidth, kTolerance);
    // From the bottom up the bar holds the history, a gap of 2 and the input line. Landscape gives
    // 375 + 2 + 87.65625 = 464.65625.
    EXPECT_NEAR(bar.height, c.historyHeight + 2 + c.inputHeight, kTolerance);
    EXPECT_NEAR(panel.background()->getHeight(), c.historyHeight, kTolerance);

    // What is left beside the tabs, with 2 kept free at the right: 683.25 - 125.125 - 2 = 556.125
    // in landscape, 742 - 117.75 - 2 = 622.25 in portrait.
    const float contentWidth = c.barWidth - c.left - 2;
    const fw::ScrollPane& history = *panel.historyPane();
    EXPECT_EQ((ActorBounds{history.getX(), history.getY(), history.getWidth(), history.getHeight()}),
              (ActorBounds{c.left, 2, contentWidth, c.historyHeight - 4}));
    const fw::Stack& input = *panel.inputStack();
    EXPECT_NEAR(input.getX(), c.left, kTolerance);
    EXPECT_NEAR(input.getY(), c.historyHeight + 2, kTolerance);
    // The input stack is scaled as a whole, so its own size is the stage size divided by the
    // scale. In landscape the text field is 556.125 / 1.8, about 308.96 units wide, and still
    // fills the content width.
    EXPECT_NEAR(input.getHeight() * input.getScaleY(), c.inputHeight, kTolerance);
    EXPECT_NEAR(input.getWidth() * input.getScaleX(), contentWidth, kTolerance);
    EXPECT_NEAR(input.getScaleX(), c.inputScale, kTolerance);
    EXPECT_NEAR(panel.textInput()->getWidth(), contentWidth / c.inputScale, kTolerance);
    // Tabs one tile square inside, scaled like the slots.
    EXPECT_NEAR(panel.tabPane()->getScaleX(), c.tabScale, kTolerance);
    // Measured before the pane's scale: 64 * 1.611328125 = 103.125 on the stage in landscape,
    // which is N.
    EXPECT_NEAR(panel.tabButton(ChatChannel::LOCAL)->getWidth(), 64, kTolerance);
    EXPECT_NEAR(panel.tabPane()->getHeight() * c.tabScale, c.historyHeight - 4, kTolerance);
    // Touch scrolling: the history with the shared bars, the tabs flicked
    // without taking a tab's touch away.
    EXPECT_EQ(history.getStyle().vScrollKnob, TouchHudStatics::chatScrollStyle().vScrollKnob);
    EXPECT_TRUE(history.getFlickScroll());
    EXPECT_TRUE(history.isScrollingDisabledX());
    EXPECT_TRUE(panel.tabPane()->getFlickScroll());
    EXPECT_FALSE(panel.tabPane()->getCancelTouchFocus());
  }
}

TEST_F(TouchChat, RowsAreLargerWrappedAndColourOnlyTheirOwnTags) {
  hud().addLocalChatLine("Tester: hello");
  hud().addLocalChatLine("[#FF0000]Bob: [#00FF00]green?");
  open();
  const std::vector<fw::Label*> labels = rows();
  ASSERT_EQ(labels.size(), 2u);
  // The wrap width is the pane less kBarRoom, so it follows the pane when the layout changes.
  const float width = chat().historyPane()->getWidth() - TouchChatRows::kBarRoom;
  for (fw::Label* row : labels) {
    EXPECT_FLOAT_EQ(row->getFontScaleX(), 1.35f);
    EXPECT_TRUE(row->getWrap());
    EXPECT_TRUE(row->getMarkup());
    EXPECT_FALSE(row->isTouchable());
    // The table lays its cells out in whole pixels.
    EXPECT_NEAR(row->getWidth(), width, 1);
    // The shared font never takes the markup.
    EXPECT_FALSE(row->getStyle().font->getData().markupEnabled);
  }
  // The hostile speaker's tag was escaped when stored: it shows as text.
  EXPECT_EQ(labels[1]->getText(), "[#00FF00][[#FF0000]Bob[]: [[#00FF00]green?");
}

// The global channel is filled to exactly 25 lines before the bar opens, so one more must evict
// "Ann: 0". The history has to change in all three cases, while the labels may be replaced only
// when the global channel is shown and the bar is open.
TEST_F(TouchChat, ATwentySixthLineDropsTheOldestAndRebuildsOnlyRowsOnScreen) {
  struct Case {
    const char* name;
    bool barShown;
    ChatChannel shown;
    bool rebuilt;
  };
  const Case cases[] = {
      {"shown channel, bar open", true, ChatChannel::GLOBAL, true},
      {"other channel", true, ChatChannel::LOCAL, false},
      {"bar hidden", false, ChatChannel::GLOBAL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudFixture local(fw::ApplicationType::iOS, 1334, 750);
    local.settings.setTileSize(64);
    MobileGameUI& ui = local.makeTouchHud(false);
    ChatPanel& panel = *ui.chatPanel();
    ui.relayout(1334, 750);
    for (int i = 0; i < 25; ++i) ui.addGlobalChatLine("Ann: " + std::to_string(i));
    panel.setChatChannel(c.shown);
    ui.openChatInput();
    if (!c.barShown) ui.hideChatBar();
    const std::vector<fw::Actor*> before(panel.historyTable()->getChildren().size());
    // Kept to compare addresses only. A rebuild destroys the label it points to, so it must not be
    // dereferenced after the next line is added.
    const fw::Actor* firstRow = panel.historyTable()->getChildren().empty()
                                    ? nullptr
                                    : panel.historyTable()->getChildren().front().get();

    ui.addGlobalChatLine("Ann: 25");
    ASSERT_EQ(panel.history().lines(ChatChannel::GLOBAL).size(), 25u);
    EXPECT_EQ(panel.history().lines(ChatChannel::GLOBAL).front(), "[#00FF00]Ann[]: 1");
    EXPECT_EQ(panel.history().lines(ChatChannel::GLOBAL).back(), "[#00FF00]Ann[]: 25");
    const auto& children = panel.historyTable()->getChildren();
    // With the local channel shown the table has no rows at all, and the check for an empty table
    // keeps that from counting as a rebuild.
    const bool rebuilt = !children.empty() && children.front().get() != firstRow;
    EXPECT_EQ(rebuilt, c.rebuilt);
    if (c.rebuilt) {
      EXPECT_EQ(dynamic_cast<fw::Label&>(*children.front()).getText(), "[#00FF00]Ann[]: 1");
      EXPECT_EQ(dynamic_cast<fw::Label&>(*children.back()).getText(), "[#00FF00]Ann[]: 25");
    }
    EXPECT_EQ(children.size(), before.size());
  }
}

// The limit for following lies between 0.965 and 0.972 of the scroll range. Twenty lines plus one
// for each of the four cases make 24, so no old row is dropped and the reader's pixel offset keeps
// pointing at the same text.
TEST_F(TouchChat, TheHistoryFollowsAReaderNearTheBottomOnly) {
  fill(ChatChannel::LOCAL, 20);
  open();
  fw::ScrollPane& pane = *chat().historyPane();
  ASSERT_GT(pane.getMaxY(), 0) << "the lines must overflow the view";
  EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);

  struct Case {
    float before;
    bool follows;
  } cases[] = {{0.98f, true}, {0.972f, true}, {0.965f, false}, {0.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    pane.setScrollPercentY(c.before);
    // Moves the drawn position to the new target at once, so no scroll animation is under way when
    // the line arrives.
    pane.updateVisualScroll();
    const float pixels = pane.getScrollY();
    hud().addLocalChatLine("Bo: one more");
    if (c.follows) {
      EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);
    } else {
      // A new row makes the range longer, so the same place is now a smaller percentage. Pixels
      // are what has to stay put.
      EXPECT_NEAR(pane.getScrollY(), pixels, 0.5f);
    }
  }
}

TEST_F(TouchChat, TheFirstLineThatOverflowsAnEmptyViewIsFollowed) {
  open();
  fw::ScrollPane& pane = *chat().historyPane();
  int added = 0;
  // Stops at the very line that makes the content taller than the view. The bound of 25 ends the
  // loop if that never happens, and the assertion below then reports it.
  while (pane.getMaxY() <= 0 && added < 25) {
    hud().addLocalChatLine("Ann: filling the view " + std::to_string(added++) + " with a long enough line to wrap");
  }
  ASSERT_GT(pane.getMaxY(), 0);
  EXPECT_FLOAT_EQ(pane.getScrollPercentY(), 1);
  // The drawn position must be at the end as well, not still gliding towards it.
  EXPECT_FLOAT_EQ(pane.getVisualScrollY(), pane.getMaxY());
}

TEST_F(TouchChat, ATabTapShowsThatChannelsRowsAtTheNewestLine) {
  fill(ChatChannel::GLOBAL, 20, "Cy: global ");
  hud().addLocalChatLine("Ann: local");
  open();
  // The local channel is shown at first, so the 20 global lines stay in the history and only the
  // local one has a row.
  ASSERT_EQ(rowTexts().size(), 1u);
  fixture.act(0.1f);
  fixture.tapCentreOf(*chat().tabButton(ChatChannel::GLOBAL));
  EXPECT_EQ(chat().shownChannel(), ChatChannel::GLOBAL);
  ASSERT_EQ(rows().size(), 20u);
  // Without an overflow there would be nothing to scroll, and the percentage below would prove
  // little.
  ASSERT_GT(chat().historyPane()->getMaxY(), 0);
  EXPECT_FLOAT_EQ(rows().front()->getFontScaleX(), 1.35f);
  EXPECT_FLOAT_EQ(chat().historyPane()->getScrollPercentY(), 1);
}

TEST_F(TouchChat, TheRecipientBoxIsWidenedRightAlignedAndLeftAloneWhenSettled) {
  open();
  hud().openPrivateChat("Al");
  ASSERT_TRUE(hud().isRecipientTrackingStarted());
  fw::Container& box = *chat().recipientBox();
  const fw::Stack& input = *chat().inputStack();
  ASSERT_TRUE(box.isVisible());
  // The box is placed by the tracking that openPrivateChat starts, so the stage has to advance
  // before its bounds mean anything.
  fixture.act(0.1f);

  // The narrowest box is two and a half tiles: 2.5 * 64 * 1.46484375 = 234.375. The input line
  // ends at 125.125 + 556.125 = 681.25, which puts the box's left edge at 446.875. The box itself
  // is not scaled, so it takes the input's height as it appears on the stage.
  const float minimum = 2.5f * 64 * kLandscapeZoom;
  const float hi = input.getHeight() * input.getScaleY();
  const float right = input.getX() + input.getWidth() * input.getScaleX();
  EXPECT_NEAR(box.getWidth(), minimum, kTolerance);
  EXPECT_NEAR(box.getX(), right - minimum, kTolerance);
  EXPECT_NEAR(box.getY(), input.getY() + hi + 2, kTolerance);
  EXPECT_NEAR(box.getHeight(), hi, kTolerance);
  EXPECT_FLOAT_EQ(box.getScaleX(), 1);

  // An offset below one pixel counts as settled and is not written back, so 0.8 and 0.9 stay. A
  // larger one in x, y or width brings the whole box back at the next step.
  struct Case {
    const char* name;
    float dx, dy, dw;
    bool restored;
  } cases[] = {
      {"within a pixel", 0.8f, -0.8f, 0.9f, false},
      {"off in x", 3, 0, 0, true},
      {"off in y", 0, -2, 0, true},
      {"narrowed", 0, 0, -40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActorBounds settled{box.getX(), box.getY(), box.getWidth(), box.getHeight()};
    box.setBounds(settled.x + c.dx, settled.y + c.dy, settled.width + c.dw, settled.height);
    fixture.act(0.05f);
    const ActorBounds now{box.getX(), box.getY(), box.getWidth(), box.getHeight()};
    if (c.restored) {
      EXPECT_EQ(now, settled);
    } else {
      EXPECT_EQ(now, (ActorBounds{settled.x + c.dx, settled.y + c.dy, settled.width + c.dw, settled.height}));
      // Undoes the tolerated offset, so the next case does not start from a shifted box and take
      // that as its settled place.
      box.setBounds(settled.x, settled.y, settled.width, settled.height);
    }
  }

  // A long name keeps its own width, still right-aligned.
  hud().openPrivateChat("Bartholomew the Long-Named Wanderer");
  fixture.act(0.1f);
  EXPECT_GT(box.getWidth(), minimum + 1);
  EXPECT_NEAR(box.getX() + box.getWidth(), right, kTolerance);
}

// At scale 1.8 a height of 0.5 is 0.9 on the stage, so it is under one pixel with or without the
// scale. The box is then far from its usual place, and a working tracking step would have moved
// it.
TEST_F(TouchChat, AnInputStackOfAtMostOnePixelLeavesTheBoxAlone) {
  open();
  hud().openPrivateChat("Al");
  fixture.act(0.1f);
  fw::Container& box = *chat().recipientBox();
  chat().inputStack()->setHeight(0.5f);
  box.setBounds(1, 2, 3, 4);
  fixture.act(0.1f);
  EXPECT_EQ((ActorBounds{box.getX(), box.getY(), box.getWidth(), box.getHeight()}), (ActorBounds{1, 2, 3, 4}));
}

TEST_F(TouchChat, RotatingWithTheBarOpenEqualsFreshLayoutsAndRewrapsTheRows) {
  // Both HUDs get the same 12 lines before their first layout, so a difference between the dumps
  // can come only from the layouts.
  auto prepare = [](HudFixture& f) -> MobileGameUI& {
    f.settings.setTileSize(64);
    MobileGameUI& ui = f.makeTouchHud(false);
    for (int i = 0; i < 12; ++i) ui.addLocalChatLine("Ann: a line long enough to wrap differently " + std::to_string(i));
    return ui;
  };
  MobileGameUI& rotated = prepare(fixture);
  rotated.relayout(1334, 750);
  rotated.openChatInput();
  rotated.relayout(750, 1334);
  // Each dump is taken right after its own pass. The last pass is landscape again, which shows
  // that nothing from portrait sticks.
  const std::string portrait = dumpChat(chat()) + shownBounds(fixture);
  const float portraitRow = rows().front()->getWidth();
  rotated.relayout(1334, 750);
  const std::string landscape = dumpChat(chat()) + shownBounds(fixture);
  const float landscapeRow = rows().front()->getWidth();
  EXPECT_NEAR(landscapeRow, chat().historyPane()->getWidth() - TouchChatRows::kBarRoom, 1);
  // The two content widths differ, 556.125 against 622.25, so equal rows would mean that the
  // labels kept their old wrap width.
  EXPECT_NE(portraitRow, landscapeRow);

  for (auto [w, h, expected] : {std::tuple{1334, 750, &landscape}, std::tuple{750, 1334, &portrait}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    HudFixture fresh(fw::ApplicationType::iOS, w, h);
    MobileGameUI& ui = prepare(fresh);
    // The left panel is made by the first landscape pass.
    ui.relayout(1334, 750);
    ui.relayout(w, h);
    ui.openChatInput();
    EXPECT_EQ(dumpChat(*ui.chatPanel()) + shownBounds(fresh), *expected);
  }
}

TEST_F(TouchChat, ChangesThatMoveTheHudLayItOutAgain) {
  fixture.world.addCreature(7, TilePosition{10, 10, 7}, 2, "Rat", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  fw::ImageButton& skill = *ui.slotBar()->slotButton(101);
  // The skill button serves as a marker for a layout pass. Each case moves it to the corner, and
  // only a new pass puts it back to these bounds.
  const ActorBounds placed = HudFixture::bounds(skill);
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"counter A", [&] { ui.setCounterA(12345); }},
      {"counter B", [&] { ui.setCounterB(7); }},
      {"timer bar removed", [&] {
         ui.addTimerBar("boost", 5, 5, 0xFFFFFF);
         // Moved again after the bar is added, so that a layout run by the adding cannot be
         // mistaken for one run by the removal.
         skill.setPosition(0, 0);
         ui.removeTimerBar("boost");
       }},
      {"status info", [&] { ui.positionStatusInfo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skill.setPosition(0, 0);
    c.change();
    EXPECT_EQ(HudFixture::bounds(skill), placed);
  }
  // The counters stay where the touch pass put them, never the desktop's
  // place; a wider counter C is centred again, in both orientations.
  fw::Table& counters = *ui.counterBar()->table();
  // The y axis points up and getY is the lower edge, so the scaled height has to come off as well
  // to leave 8 below the stage's top.
  EXPECT_NEAR(counters.getY(), 750 - 8 - counters.getHeight() * counters.getScaleY(), kTolerance);
  ui.setCounterC(1234567890);
  EXPECT_NEAR(counters.getX() + counters.getWidth() * counters.getScaleX() / 2, 1334 / 2.0f, kTolerance);
  EXPECT_NEAR(counters.getY(), 750 - 8 - counters.getHeight() * counters.getScaleY(), kTolerance);

  HudFixture upright(fw::ApplicationType::iOS, 750, 1334);
  upright.settings.setTileSize(64);
  MobileGameUI& phone = upright.makeTouchHud(false);
  phone.relayout(750, 1334);
  fw::Table& column = *phone.counterBar()->table();
  const ActorBounds portrait = HudFixture::bounds(column);
  phone.setCounterC(3);
  // Only the position is compared, because the new text may change the size of the table.
  EXPECT_EQ(HudFixture::bounds(column).x, portrait.x);
  EXPECT_EQ(HudFixture::bounds(column).y, portrait.y);
}

// A counter change before any relayout must not run the touch placement. The scale of 1 shows that
// the table has not been touched by it.
TEST_F(TouchChat, NoCounterPlacementBeforeTheFirstLayout) {
  MobileGameUI& ui = hud();
  fw::Table& counters = *ui.counterBar()->table();
  const ActorBounds before = HudFixture::bounds(counters);
  ui.setCounterC(99);
  EXPECT_EQ(HudFixture::bounds(counters), before);
  EXPECT_FLOAT_EQ(counters.getScaleX(), 1);
}

TEST_F(TouchChat, AnEmptyCreatureBarHidesAtOnce) {
  fixture.world.addCreature(7, TilePosition{10, 10, 7}, 2, "Rat", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  fw::Group& bar = *ui.creatureBar();
  ui.showCreatureBar(7, 0.5f);
  EXPECT_TRUE(bar.isVisible());
  for (float fraction : {0.0f, -1.0f}) {
    // Shown again first, so each fraction starts from a visible bar and the hiding is due to that
    // call alone.
    ui.showCreatureBar(7, 0.5f);
    ui.showCreatureBar(7, fraction);
    EXPECT_FALSE(bar.isVisible()) << fraction;
    // Nothing left to show it again later.
    fixture.act(6);
    EXPECT_FALSE(bar.isVisible()) << fraction;
  }
}

TEST(TouchHudStatics, TheScrollStyleIsMadeOnceAndAgainAfterDisposal) {
  TestApplication app;
  const fw::ScrollPaneStyle& first = TouchHudStatics::chatScrollStyle();
  // Repeated calls return the same object, so a caller may hold the reference, but only until
  // disposeAll.
  EXPECT_EQ(&first, &TouchHudStatics::chatScrollStyle());
  ASSERT_NE(first.vScroll, nullptr);
  ASSERT_NE(first.vScrollKnob, nullptr);
  EXPECT_EQ(first.background, nullptr);
  EXPECT_FLOAT_EQ(first.vScroll->getMinWidth(), 10);
  EXPECT_FLOAT_EQ(first.vScrollKnob->getMinHeight(), 64);
  EXPECT_EQ(TouchHudStatics::whiteTexture(), TouchHudStatics::whiteTexture());
  TouchHudStatics::disposeAll();
  // A second disposal with nothing left to free must do no harm, and the next request builds the
  // style anew.
  TouchHudStatics::disposeAll();
  EXPECT_NE(TouchHudStatics::chatScrollStyle().vScroll, nullptr);
}

}  // namespace
}  // namespace velmar::test
