/*
 * Checks ScrollPane's flicks, flings, wheel steps, smooth scrolling, bars and overscroll by
 * sending input to a stage and comparing scroll positions. Most tests share a list 200 high in a
 * view of 50, which gives a scroll range of 0 to 150 with 0 at the top. Stage y grows upwards, so
 * dragging a finger up raises the scroll position. A pane is validated before its layout is read
 * or touched, and time passes only through act() or, for the flick and fling tests, a ManualClock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "framework/core/Clock.h"
#include "framework/scene/Button.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using scene_test::fixed;
using widget_test::probe;
using widget_test::StageApp;

// A 100 x 50 pane at the stage's origin over a column of ten 100 x 20
// buttons (200 high), counting clicks per button.
struct ListFixture : ::testing::Test {
  // Overscroll and smooth scrolling are off so that a position is clamped and shown at once, which
  // lets tests compare exact numbers. The closing validate() lays out the table; the pane needs
  // its sizes before the first touch.
  ListFixture() {
    auto table = std::make_shared<Table>();
    for (int i = 0; i < 10; ++i) {
      auto button = std::make_shared<Button>(ButtonStyle(probe(100, 20), nullptr, nullptr));
      // The index is captured by value because the loop variable is gone when a click arrives.
      button->addListener(std::make_shared<ClickListener>([this, i](InputEvent&, float, float) { ++clicks[i]; }));
      table->add(button).size(100, 20).row();
      buttons.push_back(button);
    }
    pane = std::make_shared<ScrollPane>(table);
    pane->setOverscroll(false, false);
    pane->setSmoothScrolling(false);
    pane->setBounds(0, 0, 100, 50);
    app.stage().addActor(pane);
    pane->validate();
  }
  StageApp app;
  std::shared_ptr<ScrollPane> pane;
  std::vector<std::shared_ptr<Button>> buttons;
  int clicks[10] = {};
};

// One slow drag and its outcome: whether the button under the finger still gets its click, and how
// far the list moved. Cases that leave out tapSquare use 8.
struct FlickCase {
  const char* name;
  bool cancelTouchFocus;
  float dragBy;  // upwards
  int clicksOnSecond;
  float scrolled;
  float tapSquare = 8;  // the pane's half tap square
};

// Takes the list from the fixture and the case from the parameter interface, so each case starts
// on a fresh pane.
class FlickTest : public ListFixture, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(FlickTest, AFlickOverAButtonClicksItOnlyWhenTouchFocusStays) {
  const FlickCase& c = GetParam();
  ManualClock clock;
  ScopedClockOverride clockOverride(clock);
  pane->setCancelTouchFocus(c.cancelTouchFocus);
  pane->setFlickScrollTapSquareSize(c.tapSquare);
  // (50, 15) lies on the second button; the finger moves up with the list.
  app.down(50, 15);
  // The distance is split into five equal moves 100 ms apart; for 30 that is 6 per move, or 60
  // units per second.
  for (int i = 1; i <= 5; ++i) {
    clock.advanceMillis(100);  // slow: no fling
    app.drag(50, 15 + c.dragBy * static_cast<float>(i) / 5);
  }
  app.up(50, 15 + c.dragBy);
  EXPECT_EQ(clicks[1], c.clicksOnSecond);
  EXPECT_FLOAT_EQ(pane->getScrollY(), c.scrolled);
  EXPECT_FALSE(pane->isPanning());
}

// A move of 12 leaves the tap square of 8, so the list scrolls by 12 and the click is lost, while
// a square of 16 keeps it a tap with no scroll. Without cancelling, a flick of 30 does both: the
// button travels with the finger and is still under it on release.
INSTANTIATE_TEST_SUITE_P(Cases, FlickTest,
                         ::testing::Values(FlickCase{"TapClicks", true, 0, 1, 0},
                                           FlickCase{"SmallMoveInTapSquareClicks", true, 6, 1, 0},
                                           FlickCase{"FlickWithCancelDoesNotClick", true, 30, 0, 30},
                                           FlickCase{"FlickWithoutCancelClicks", false, 30, 1, 30},
                                           FlickCase{"MoveBeyondTheDefaultTapSquareScrolls", true, 12, 0, 12},
                                           FlickCase{"LargerTapSquareKeepsThatMoveATap", true, 12, 1, 0, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFixture, QuickReleaseFlingsAndStopsAtTheEnd) {
  ManualClock clock;
  ScopedClockOverride clockOverride(clock);
  app.down(50, 10);
  // Four moves of 9 in 10 ms each make about 900 units per second, fast enough for the release to
  // start a fling.
  for (int i = 1; i <= 4; ++i) {
    clock.advanceMillis(10);
    app.drag(50, 10 + 9.0f * static_cast<float>(i));
  }
  app.up(50, 46);
  EXPECT_TRUE(pane->isFlinging());
  float released = pane->getScrollY();
  app.stage().act(0.1f);
  EXPECT_GT(pane->getScrollY(), released);
  // Five seconds of small steps let the fling run out; it must stop at 200 - 50 = 150.
  for (int i = 0; i < 100; ++i) app.stage().act(0.05f);
  EXPECT_FALSE(pane->isFlinging());
  EXPECT_FLOAT_EQ(pane->getScrollY(), 150) << "the fling ends at the bottom";
}

TEST_F(ListFixture, FlickScrollOffLetsDragsThrough) {
  pane->setFlickScroll(false);
  // The same upward drag of 30 would scroll the list with flick scrolling on.
  app.swipe(50, 15, 50, 45);
  EXPECT_EQ(pane->getScrollY(), 0);
}

TEST_F(ListFixture, WheelScrollsTheScrollFocusOnly) {
  app.input().scrolled(0, 1);
  EXPECT_EQ(pane->getScrollY(), 0) << "no scroll focus yet";
  app.stage().setScrollFocus(pane.get());
  EXPECT_TRUE(app.input().scrolled(0, 1));
  // A step is a quarter of 90 % of the view.
  EXPECT_FLOAT_EQ(pane->getScrollY(), 50 * 0.9f / 4);
  // Five steps back are 56.25, more than the 11.25 scrolled, so the position stops at 0.
  app.input().scrolled(0, -5);
  EXPECT_EQ(pane->getScrollY(), 0);
  // A touch on the pane gives it the scroll focus too.
  app.stage().setScrollFocus(nullptr);
  app.tap(50, 25);
  EXPECT_EQ(app.stage().getScrollFocus(), pane.get());
}

// The scroll position is the goal and the visual one is what is drawn; with smoothing on, the
// visual one catches up over several act() calls.
TEST_F(ListFixture, SmoothScrollingGlidesToTheSetPosition) {
  pane->setSmoothScrolling(true);
  pane->setScrollY(100);
  app.stage().act(0.05f);
  EXPECT_GT(pane->getVisualScrollY(), 0);
  EXPECT_LT(pane->getVisualScrollY(), 100);
  for (int i = 0; i < 40; ++i) app.stage().act(0.05f);
  EXPECT_FLOAT_EQ(pane->getVisualScrollY(), 100);
  pane->setScrollY(0);
  // Skips the glide and puts the drawn position on the goal at once, so the row can be checked
  // without another act().
  pane->updateVisualScroll();
  EXPECT_EQ(pane->getVisualScrollY(), 0);
  // The view is 50 high and a row 20, so the top row's lower edge is at 30.
  EXPECT_FLOAT_EQ(buttons[0]->localToStageCoordinates(Vector2(0, 0)).y, 30) << "first row at the top";
}

struct PercentCase {
  float set;
  float expectedScroll;
};

class PercentTest : public ListFixture, public ::testing::WithParamInterface<PercentCase> {};

// The percentage is read back from the clamped position: 0.5 gives 75 of 150, and 1.7 gives 150,
// which reads as 1.
TEST_P(PercentTest, PercentIsClampedToTheRange) {
  pane->setScrollPercentY(GetParam().set);
  EXPECT_FLOAT_EQ(pane->getScrollY(), GetParam().expectedScroll);
  EXPECT_FLOAT_EQ(pane->getScrollPercentY(), GetParam().expectedScroll / 150);
}

// NaN compares false with every number, so it needs its own case next to the two out-of-range
// ones; it must land at the top.
INSTANTIATE_TEST_SUITE_P(Cases, PercentTest,
                         ::testing::Values(PercentCase{-0.5f, 0}, PercentCase{0, 0}, PercentCase{0.5f, 75},
                                           PercentCase{1, 150}, PercentCase{1.7f, 150}, PercentCase{NAN, 0}));

TEST_F(ListFixture, ScrollToEndShowsTheLastRow) {
  pane->scrollToEnd();
  pane->updateVisualScroll();
  EXPECT_FLOAT_EQ(pane->getScrollPercentY(), 1);
  // At scroll 150 the last row's lower edge meets the bottom of the view.
  EXPECT_FLOAT_EQ(buttons[9]->localToStageCoordinates(Vector2(0, 0)).y, 0);
  pane->setScrollY(-10);
  EXPECT_EQ(pane->getScrollY(), 0);
}

// With a range of 0 a percentage would mean dividing by zero; the pane has to answer 0.
TEST(ScrollPaneTest, NothingToScrollGivesZeroPercent) {
  ScrollPane pane(fixed(20, 20));
  pane.setSize(100, 100);
  pane.validate();
  pane.setScrollPercentY(0.5f);
  EXPECT_EQ(pane.getScrollPercentY(), 0);
  EXPECT_EQ(pane.getMaxY(), 0);
  EXPECT_FALSE(pane.isScrollY());
  EXPECT_EQ(pane.getActor()->getHeight(), 100) << "a short child fills the view";
}

struct WidthCase {
  const char* name;
  bool disableX;
  float childWidth;
  float maxX;
};

class ChildWidthTest : public ::testing::TestWithParam<WidthCase> {};

// The child prefers 300 in a pane of 100. With x scrolling off it is squeezed to 100 and nothing
// is left to scroll; with it on it keeps 300 and the range is 300 - 100 = 200.
TEST_P(ChildWidthTest, AWideChildGetsThePaneWidthWhenXScrollingIsOff) {
  const WidthCase& c = GetParam();
  auto child = fixed(300, 400);
  ScrollPane pane(child);
  pane.setScrollingDisabled(c.disableX, false);
  pane.setSize(100, 50);
  pane.validate();
  EXPECT_EQ(child->getWidth(), c.childWidth);
  EXPECT_EQ(child->getHeight(), 400) << "the child's preferred height";
  EXPECT_EQ(pane.getMaxX(), c.maxX);
  EXPECT_EQ(pane.isScrollX(), !c.disableX);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildWidthTest,
                         ::testing::Values(WidthCase{"XDisabled", true, 100, 0}, WidthCase{"XEnabled", false, 300, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bar that neither fades nor lies on top takes its width of 10 from the child, leaving 90 of
// 100.
TEST(ScrollPaneTest, BarsTakeRoomUnlessFadingOrOnTopAndForceScrollShowsThem) {
  ScrollPaneStyle style;
  style.vScroll = probe(10, 0);
  style.vScrollKnob = probe(10, 10);
  auto child = fixed(50, 200);
  ScrollPane pane(child, style);
  pane.setFadeScrollBars(false);
  pane.setScrollingDisabled(true, false);
  pane.setSize(100, 50);
  pane.validate();
  EXPECT_EQ(child->getWidth(), 90);
  EXPECT_EQ(pane.getVScrollBounds().x, 90);
  // The view's share of the child sizes the knob: 50 * 50 / 200 = 12.5, expected as 12. That
  // leaves 50 - 12 = 38 for it to travel, which is also its y at the top.
  EXPECT_EQ(pane.getVScrollKnobBounds().height, 12) << "view 50 of 200 tall, at least the knob's 10";
  EXPECT_EQ(pane.getVScrollKnobBounds().y, 38) << "the knob starts at the top";

  pane.setScrollbarsOnTop(true);
  pane.validate();
  EXPECT_EQ(child->getWidth(), 100);

  // With the bar moved to the left edge, the widget area has to start after it, at x 10.
  pane.setScrollBarPositions(true, false);
  pane.setScrollbarsOnTop(false);
  pane.validate();
  EXPECT_EQ(pane.getVScrollBounds().x, 0);
  EXPECT_EQ(pane.getWidgetArea().x, 10);

  auto shortChild = fixed(50, 20);
  ScrollPane forced(shortChild, style);
  forced.setFadeScrollBars(false);
  // A child of 20 fits the view of 50, so only the forcing makes y scrollable. The preferred width
  // then counts the bar: 50 + 10 = 60.
  forced.setForceScroll(false, true);
  forced.setSize(100, 50);
  forced.validate();
  EXPECT_TRUE(forced.isScrollY());
  EXPECT_EQ(forced.getPrefWidth(), 60);
}

TEST(ScrollPaneTest, DraggingTheKnobAndPagingOnTheTrack) {
  StageApp app;
  ScrollPaneStyle style;
  style.vScroll = probe(10, 0);
  style.vScrollKnob = probe(10, 10);
  auto pane = std::make_shared<ScrollPane>(fixed(50, 200), style);
  pane->setFadeScrollBars(false);
  pane->setSmoothScrolling(false);
  pane->setOverscroll(false, false);
  pane->setBounds(0, 0, 100, 50);
  app.stage().addActor(pane);
  pane->validate();
  // Knob at 38..50: drag it down by half the room (38 / 2).
  app.down(95, 44);
  // The knob's travel is 38, so moving it down 19 scrolls to exactly half.
  app.drag(95, 44 - 19);
  app.up(95, 44 - 19);
  EXPECT_FLOAT_EQ(pane->getScrollPercentY(), 0.5f);
  // Below the knob: one page down.
  pane->setScrollY(0);
  // Brings the drawn position back to the top before the tap, so that y = 5 lies below the knob
  // and means a page down of one view height, 50.
  pane->updateVisualScroll();
  app.tap(95, 5);
  EXPECT_FLOAT_EQ(pane->getScrollY(), 50);
}

TEST(ScrollPaneTest, OverscrollSpringsBack) {
  StageApp app;
  auto pane = std::make_shared<ScrollPane>(fixed(50, 200));
  pane->setBounds(0, 0, 100, 50);
  app.stage().addActor(pane);
  pane->validate();
  // Pulling down at the top has nothing to reveal, so with overscroll on the position goes below 0
  // until act() brings it back.
  app.swipe(50, 40, 50, 10);
  EXPECT_LT(pane->getScrollY(), 0) << "pulled past the top";
  for (int i = 0; i < 100; ++i) app.stage().act(0.05f);
  EXPECT_EQ(pane->getScrollY(), 0);

  pane->setOverscroll(false, false);
  app.swipe(50, 40, 50, 10);
  EXPECT_EQ(pane->getScrollY(), 0);
}

// The rows add up to 220 in a view of 50, so the pane could scroll. The swipe also runs 20
// downwards with overscroll left on, so a pane that took the touch would show a position other
// than 0.
TEST(ScrollPaneTest, ASliderInsideKeepsItsDrag) {
  StageApp app;
  SliderStyle style(probe(0, 10), probe(10, 10));
  auto slider = std::make_shared<Slider>(0, 100, 1, style);
  auto table = std::make_shared<Table>();
  table->add(slider).size(100, 20).row();
  table->add(fixed(100, 200));
  auto pane = std::make_shared<ScrollPane>(table);
  pane->setBounds(0, 0, 100, 50);
  app.stage().addActor(pane);
  pane->validate();
  app.swipe(5, 40, 95, 20);
  EXPECT_EQ(slider->getValue(), 100);
  EXPECT_EQ(pane->getScrollY(), 0);
}

}  // namespace
}  // namespace fw
