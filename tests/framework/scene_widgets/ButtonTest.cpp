/*
 * Drives buttons and button groups through taps, mouse moves and direct calls, then checks their
 * state, their events and what they draw. Probe drawables record each rectangle they are asked to
 * paint, which shows which background a state selected. A manual clock replaces real time where a
 * press stays visible for a moment. Images and caption colours are chosen while drawing, so those
 * tests draw the stage before they read them. The group tests run steps against limits on the
 * number of checked buttons, then cover clicks and the lifetimes of group and buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "framework/core/Clock.h"
#include "framework/scene/Button.h"
#include "framework/scene/ButtonGroup.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/TextButton.h"

namespace fw {
namespace {

using widget_test::probe;
using widget_test::StageApp;

struct Counters {
  int clicks = 0;
  int changes = 0;
};

std::shared_ptr<Button> countedButton(Counters& counters) {
  auto button = std::make_shared<Button>(ButtonStyle(probe(40, 20), probe(40, 20), probe(40, 20)));
  button->setBounds(10, 10, 40, 20);
  // Both listeners hold a reference to the caller's counters, which must therefore live as long as
  // events can still reach the button.
  button->addListener(std::make_shared<ClickListener>([&](InputEvent&, float, float) { ++counters.clicks; }));
  button->addListener(std::make_shared<ChangeListener>([&](ChangeEvent&, Actor*) { ++counters.changes; }));
  return button;
}

struct DisabledCase {
  const char* name;
  bool disabled;
  bool checkedAfter;
  int changes;
};

class DisabledButtonTest : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(DisabledButtonTest, DisabledButtonStillTellsItsClickListeners) {
  // A locked depot entry is a disabled button whose own click listener
  // still opens the market.
  const DisabledCase& c = GetParam();
  StageApp app;
  Counters counters;
  auto button = countedButton(counters);
  button->setDisabled(c.disabled);
  app.stage().addActor(button);
  // Inside the button, which spans 10 to 50 across and 10 to 30 up. The click listener hears the
  // tap either way; disabling stops only the button's own toggle, and with it the change event.
  app.tap(20, 20);
  EXPECT_EQ(counters.clicks, 1);
  EXPECT_EQ(button->isChecked(), c.checkedAfter);
  EXPECT_EQ(counters.changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisabledButtonTest,
                         ::testing::Values(DisabledCase{"Enabled", false, true, 1},
                                           DisabledCase{"Disabled", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonTest, ProgrammaticCheckingFiresUnlessSwitchedOffAndCancelUndoes) {
  Counters counters;
  auto button = countedButton(counters);
  button->setChecked(true);
  EXPECT_EQ(counters.changes, 1);
  button->setChecked(true);
  EXPECT_EQ(counters.changes, 1) << "no event when nothing changes";
  button->setProgrammaticChangeEvents(false);
  // The state still flips, from checked to unchecked, but silently: the count stays at 1.
  button->toggle();
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(counters.changes, 1);

  button->setProgrammaticChangeEvents(true);
  // Cancelling the event makes the button take the change back, so it reads unchecked although it
  // was just told to check.
  button->addListener(std::make_shared<ChangeListener>([](ChangeEvent& e, Actor*) { e.cancel(); }));
  button->setChecked(true);
  EXPECT_FALSE(button->isChecked());
}

TEST(ButtonTest, BackgroundFollowsTheState) {
  ButtonStyle style;
  style.up = probe(30, 10);
  style.down = probe(30, 10);
  style.over = probe(30, 10);
  style.checked = probe(30, 10);
  style.disabled = probe(30, 10);
  ManualClock clock;
  // Installed before the stage and the button exist, so the press and the later drawing read the
  // same clock, which moves only when the test advances it.
  ScopedClockOverride clockOverride(clock);
  StageApp app;
  auto button = std::make_shared<Button>(style);
  button->setBounds(0, 0, 30, 10);
  app.stage().addActor(button);
  auto drawnWith = [&](const std::shared_ptr<Drawable>& d) {
    // The cast is valid because probe() made each drawable in the style. Old rectangles are
    // cleared first, so a non-empty list means that this very draw used the drawable.
    auto* p = static_cast<widget_test::ProbeDrawable*>(d.get());
    p->rects.clear();
    app.stage().draw();
    return !p->rects.empty();
  };
  EXPECT_TRUE(drawnWith(style.up));
  app.down(5, 5);
  EXPECT_TRUE(drawnWith(style.down));
  app.up(5, 5);
  EXPECT_TRUE(drawnWith(style.down)) << "a quick tap shows pressed a moment";
  // Moves past the moment in which a released button still looks pressed. The tap has also checked
  // the button, so the checked background appears next; the disabled one then wins although the
  // button stays checked.
  clock.advanceMillis(200);
  EXPECT_TRUE(drawnWith(style.checked));
  button->setDisabled(true);
  EXPECT_TRUE(drawnWith(style.disabled));
}

// The mouse over a button (no press): over, checked-over, and disabled
// above both; ImageButton picks its image by the same rules.
TEST(ButtonTest, MouseOverPicksTheOverAndCheckedOverDrawables) {
  ImageButtonStyle style;
  style.up = probe(30, 10);
  style.over = probe(30, 10);
  style.checked = probe(30, 10);
  style.checkedOver = probe(30, 10);
  style.disabled = probe(30, 10);
  style.imageUp = probe(8, 8);
  style.imageOver = probe(8, 8);
  style.imageChecked = probe(8, 8);
  style.imageCheckedOver = probe(8, 8);
  style.imageDisabled = probe(8, 8);
  StageApp app;
  auto button = std::make_shared<ImageButton>(style);
  button->setBounds(0, 0, 30, 10);
  app.stage().addActor(button);
  struct Step {
    bool over, checked, disabled;
    std::shared_ptr<Drawable> background, image;
  };
  for (const Step& s : {Step{false, false, false, style.up, style.imageUp},
                        Step{true, false, false, style.over, style.imageOver},
                        Step{true, true, false, style.checkedOver, style.imageCheckedOver},
                        Step{false, true, false, style.checked, style.imageChecked},
                        Step{true, true, true, style.disabled, style.imageDisabled}}) {
    // x = 5 lies on the 30 wide button and 150 well outside it. No button is pressed, so only the
    // hover state changes.
    app.input().mouseMoved(s.over ? 5 : 150, app.sy(5));
    button->setChecked(s.checked);
    button->setDisabled(s.disabled);
    // Cleared before each draw, since the same probes serve all steps and would otherwise still
    // hold rectangles from an earlier one.
    for (auto* d : {&style.up, &style.over, &style.checked, &style.checkedOver, &style.disabled}) {
      static_cast<widget_test::ProbeDrawable*>(d->get())->rects.clear();
    }
    app.stage().draw();
    EXPECT_EQ(static_cast<widget_test::ProbeDrawable*>(s.background.get())->rects.size(), 1u)
        << "over " << s.over << " checked " << s.checked << " disabled " << s.disabled;
    EXPECT_EQ(button->getImage().getDrawable(), s.image)
        << "over " << s.over << " checked " << s.checked << " disabled " << s.disabled;
  }
}

TEST(ButtonTest, PreferredSizeCoversTheStateDrawables) {
  ButtonStyle style;
  style.up = probe(30, 10);
  style.checked = probe(50, 14);
  Button button(style);
  // Width and height are each the largest among the drawables: 50 of 30 and 50, and 14 of 10 and
  // 14. Checking the button therefore does not change its preferred size.
  EXPECT_EQ(button.getPrefWidth(), 50);
  EXPECT_EQ(button.getPrefHeight(), 14);
}

TEST(TextButtonTest, CaptionColourFollowsTheStateAndStylesCopy) {
  TextButtonStyle style;
  style.font = scene_test::boxFont();
  style.up = probe(10, 10);
  style.fontColor = Color(1, 0, 0, 1);
  style.disabledFontColor = Color(0, 0, 1, 1);
  TextButtonStyle copy = style;  // a copy with another font, as screens do
  copy.font = scene_test::boxFont();
  TextButton a("OK", style), b("OK", copy);
  EXPECT_NE(a.getStyle().font, b.getStyle().font);
  EXPECT_EQ(a.getText(), "OK");
  EXPECT_EQ(a.getLabel().getText(), "OK");

  StageApp app;
  auto button = std::make_shared<TextButton>("Go", style);
  button->setDisabled(true);
  app.stage().addActor(button);
  // The caption takes its colour during drawing, so the label's style shows the disabled colour
  // only after this call, and the normal one only after the next.
  app.stage().draw();
  EXPECT_EQ(button->getLabel().getStyle().fontColor, Color(0, 0, 1, 1));
  button->setDisabled(false);
  app.stage().draw();
  EXPECT_EQ(button->getLabel().getStyle().fontColor, Color(1, 0, 0, 1));
}

TEST(ImageButtonTest, ImageFollowsStateAndStyleCanBeSwapped) {
  ImageButtonStyle style;
  style.imageUp = probe(8, 8);
  style.imageDown = probe(8, 8);
  style.imageChecked = probe(8, 8);
  ManualClock clock;
  ScopedClockOverride clockOverride(clock);
  StageApp app;
  auto button = std::make_shared<ImageButton>(style);
  button->setBounds(0, 0, 20, 20);
  app.stage().addActor(button);
  app.stage().draw();
  EXPECT_EQ(button->getImage().getDrawable(), style.imageUp);
  app.down(5, 5);
  app.stage().draw();
  EXPECT_EQ(button->getImage().getDrawable(), style.imageDown);
  app.up(5, 5);
  clock.advanceMillis(200);
  app.stage().draw();
  EXPECT_EQ(button->getImage().getDrawable(), style.imageChecked);

  // The reveal button swaps its up image by code.
  auto other = probe(8, 8);
  button->setChecked(false);
  // getStyle() gives access to the button's own style, so the new image shows at the next draw
  // without setting a style again. The button is unchecked first because the checked image would
  // otherwise take precedence.
  button->getStyle().imageUp = other;
  app.stage().draw();
  EXPECT_EQ(button->getImage().getDrawable(), other);
  // The cell holds the very image object the button exposes, so changes to the cell's layout apply
  // to the picture shown.
  EXPECT_EQ(button->getImageCell().getActor(), &button->getImage());
}

struct GroupStep {
  int button;  // -1: uncheck all, -2: nothing (the state after adding)
  bool check;
  std::vector<bool> expected;
};

struct GroupCase {
  const char* name;
  // A max of -1 means no upper limit.
  int min, max;
  // Decides what happens at the maximum: when true, the button checked last gives way to the new
  // one; when false, the new one is refused.
  bool uncheckLast;
  std::vector<GroupStep> steps;
};

class ButtonGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ButtonGroupTest, KeepsTheCheckedCountWithinLimits) {
  const GroupCase& c = GetParam();
  std::vector<std::shared_ptr<Button>> buttons;
  ButtonGroup group;
  // The limits come before the buttons because adding already enforces them: with a minimum of 1
  // the first button added becomes checked at once.
  group.setMinCheckCount(c.min);
  group.setMaxCheckCount(c.max);
  group.setUncheckLast(c.uncheckLast);
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(std::make_shared<Button>());
    group.add(*buttons.back());
  }
  // State carries over from step to step, so each expected list depends on the steps before it.
  // With at most two, checking 0, 1 and then 2 drops 1, the last one checked, and leaves 0 and 2.
  for (size_t s = 0; s < c.steps.size(); ++s) {
    const GroupStep& step = c.steps[s];
    if (step.button == -1) {
      group.uncheckAll();
    } else if (step.button >= 0) {
      buttons[static_cast<size_t>(step.button)]->setChecked(step.check);
    }
    std::vector<bool> state;
    for (auto& b : buttons) state.push_back(b->isChecked());
    EXPECT_EQ(state, step.expected) << "after step " << s;
    // The group keeps its own record of checked buttons; comparing sizes catches a record that has
    // drifted from the buttons' actual state.
    int count = 0;
    for (bool on : state) count += on;
    EXPECT_EQ(static_cast<int>(group.getAllChecked().size()), count) << "after step " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGroupTest,
    ::testing::Values(
        // The default group: one checked from the start, like radio buttons.
        GroupCase{"RadioDefault", 1, 1, true,
                  {{-2, false, {true, false, false}}, {1, true, {false, true, false}}, {1, false, {false, true, false}}}},
        GroupCase{"NoMinimum", 0, 1, true, {{-2, false, {false, false, false}}, {2, true, {false, false, true}},
                                            {2, false, {false, false, false}}}},
        GroupCase{"KeepFirstWhenNotUncheckingLast", 0, 1, false,
                  {{0, true, {true, false, false}}, {1, true, {true, false, false}}}},
        GroupCase{"TwoAtMostUnchecksTheLast", 0, 2, true,
                  {{0, true, {true, false, false}}, {1, true, {true, true, false}}, {2, true, {true, false, true}}}},
        GroupCase{"NoMaximum", 0, -1, true,
                  {{0, true, {true, false, false}}, {1, true, {true, true, false}}, {2, true, {true, true, true}},
                   {-1, false, {false, false, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonGroupTest, ClickOnTheCheckedRadioKeepsIt) {
  StageApp app;
  ButtonGroup group;
  auto a = std::make_shared<Button>(ButtonStyle(probe(20, 20), nullptr, nullptr));
  auto b = std::make_shared<Button>(ButtonStyle(probe(20, 20), nullptr, nullptr));
  a->setBounds(0, 0, 20, 20);
  b->setBounds(30, 0, 20, 20);
  app.stage().addActor(a);
  app.stage().addActor(b);
  group.add(*a);
  group.add(*b);
  // The group's default minimum of 1 has already checked a, so this tap tries to uncheck it and is
  // refused. The tap on b is allowed, as it leaves one button checked.
  app.tap(5, 5);
  EXPECT_TRUE(a->isChecked());
  app.tap(35, 5);
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(group.getCheckedIndex(), 1);
}

TEST(ButtonGroupTest, CheckingByTextAndButtonsOutlivingTheGroup) {
  TextButtonStyle style;
  style.font = scene_test::boxFont();
  auto one = std::make_shared<TextButton>("one", style);
  auto two = std::make_shared<TextButton>("two", style);
  {
    ButtonGroup group;
    group.add(*one);
    group.add(*two);
    group.setChecked("two");
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(one->isChecked());
  }
  // The group was destroyed first and had to clear the link in its buttons; a stale pointer would
  // be followed by the setChecked below.
  EXPECT_EQ(one->getButtonGroup(), nullptr);
  one->setChecked(true);  // no group to ask any more
  EXPECT_TRUE(one->isChecked());
  auto three = std::make_shared<TextButton>("three", style);
  {
    ButtonGroup group;
    group.add(*three);
    // This drops the last owner, so the button is destroyed while the group lives on. The group
    // does not own its buttons, and its list must lose the entry rather than keep a dangling one.
    three.reset();
    EXPECT_TRUE(group.getButtons().empty());
  }
}

}  // namespace
}  // namespace fw
