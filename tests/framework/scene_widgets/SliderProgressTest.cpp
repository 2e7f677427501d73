/*
 * Checks ProgressBar and Slider: how a value is clamped, rounded, animated, drawn and reported
 * through change events. The central distinction is who sets the value: one given by code is only
 * clamped to the range, while a player's move on a slider is also rounded to the step. Animation
 * separates the value, which is set at once, from the visual value, which act() moves towards it.
 * The slider tests share a fixture that records the value at each change event, so they can check
 * the order and number of events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/ProgressBar.h"
#include "framework/scene/Slider.h"

namespace fw {
namespace {

using widget_test::probe;
using widget_test::StageApp;

// Both the snapping and the setting suites use it; only what expected means differs, rounded in
// the first and merely clamped in the second.
struct SnapCase {
  float min, max, step, value, expected;
};

// The step rule of the player's moves on a slider.
class SnapTest : public ::testing::TestWithParam<SnapCase> {};

// For 15 in 10 to 20 by 3, the distance from min is 5, or 1.67 steps, which rounds to 2 and gives
// 16. For 19.9 it is 3.3 steps, which gives 19, as 20 lies on no step.
TEST_P(SnapTest, SnapClampsAndRoundsToTheStep) {
  const SnapCase& c = GetParam();
  EXPECT_FLOAT_EQ(ProgressBar::snap(c.value, c.min, c.max, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapTest,
                         ::testing::Values(SnapCase{0, 1, 0.01f, 0.35f, 0.35f},   // a volume of 35 %
                                           SnapCase{0, 1, 0.01f, 0.354f, 0.35f},  // down to the step
                                           SnapCase{0, 1, 0.01f, 0.356f, 0.36f},  // up to the step
                                           SnapCase{0, 1, 0.1f, 1.7f, 1},         // above the range
                                           SnapCase{0, 1, 0.1f, -3, 0},           // below the range
                                           SnapCase{10, 20, 3, 15, 16},           // steps count from min
                                           SnapCase{10, 20, 3, 19.9f, 19},        // the nearest step, not the max
                                           SnapCase{0, 1, 0.25f, NAN, 0}));       // no number: the min

// A value given by code is kept as given: a slider opened on a stored
// value shows that value whatever its step.
class SetValueTest : public ::testing::TestWithParam<SnapCase> {};

// Runs on a plain bar and on a slider, because the slider's rounding of player moves must not leak
// into setValue.
TEST_P(SetValueTest, SetValueKeepsTheValueGivenWithinTheRange) {
  const SnapCase& c = GetParam();
  ProgressBar bar(c.min, c.max, c.step, ProgressBarStyle());
  bar.setValue(c.value);
  EXPECT_FLOAT_EQ(bar.getValue(), c.expected);
  Slider slider(c.min, c.max, c.step, SliderStyle());
  slider.setValue(c.value);
  EXPECT_FLOAT_EQ(slider.getValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetValueTest,
                         ::testing::Values(SnapCase{0, 1, 0.05f, 0.08f, 0.08f},  // 8 % set in steps of 0.01
                                           SnapCase{0, 1, 0.05f, 0.99f, 0.99f},  // not up to the max
                                           SnapCase{10, 20, 3, 15, 15},          // between steps from min
                                           SnapCase{0, 1, 0.1f, 1.7f, 1},        // above the range
                                           SnapCase{0, 1, 0.1f, -3, 0},          // below the range
                                           SnapCase{0, 1, 0.25f, NAN, 0}));      // no number: the min

// Steps of 4 give 0, 4 and 8, so 7.5 would show any rounding. The range to 9 leaves it alone and
// the range to 5 cuts it to 5.
TEST(ProgressBarTest, ANarrowerRangeClampsTheValueWithoutSnapping) {
  ProgressBar bar(0, 10, 4, ProgressBarStyle());
  bar.setValue(7.5f);
  bar.setRange(0, 9);
  EXPECT_FLOAT_EQ(bar.getValue(), 7.5f);
  bar.setRange(0, 5);
  EXPECT_FLOAT_EQ(bar.getValue(), 5);
}

TEST(ProgressBarTest, ChangeEventsOnlyOnRealChangesAndCancelKeepsTheOld) {
  ProgressBar bar(0, 1, 0.01f, ProgressBarStyle());
  int changes = 0;
  bool refuse = false;
  // The listener counts before it may cancel, so a refused change still adds to changes.
  bar.addListener(std::make_shared<ChangeListener>([&](ChangeEvent& e, Actor*) {
    ++changes;
    if (refuse) e.cancel();
  }));
  EXPECT_TRUE(bar.setValue(0.5f));
  EXPECT_FALSE(bar.setValue(0.5f)) << "the same value again";
  EXPECT_EQ(changes, 1);
  refuse = true;
  // A cancelled change puts the old value back, and setValue reports false as if nothing had been
  // set.
  EXPECT_FALSE(bar.setValue(0.7f));
  EXPECT_FLOAT_EQ(bar.getValue(), 0.5f);
  // With the events off the listener is not asked, so it can't refuse: the value changes and the
  // count stays at 2.
  bar.setProgrammaticChangeEvents(false);
  EXPECT_TRUE(bar.setValue(0.7f));
  EXPECT_EQ(changes, 2);
}

struct AnimationCase {
  float elapsed;
  float expectedVisual;
};

class AnimationTest : public ::testing::TestWithParam<AnimationCase> {};

// The shown value moves evenly over the duration: after 0.0625 of 0.25 seconds a quarter of the
// way from 0.2 to 1 is done, 0.2 + 0.8 / 4 = 0.4.
TEST_P(AnimationTest, ShownValueEasesTowardTheSetValue) {
  StageApp app;
  auto bar = std::make_shared<ProgressBar>(0, 1, 0.01f, ProgressBarStyle());
  bar->setAnimateDuration(0.25f);
  app.stage().addActor(bar);
  bar->setValue(0.2f);
  // The first value is animated too, so it has to run its full duration before the move under test
  // can start from 0.2.
  app.stage().act(0.25f);
  ASSERT_FLOAT_EQ(bar->getVisualValue(), 0.2f);
  bar->setValue(1);
  EXPECT_FLOAT_EQ(bar->getValue(), 1) << "the value itself is set at once";
  app.stage().act(GetParam().elapsed);
  EXPECT_NEAR(bar->getVisualValue(), GetParam().expectedVisual, 1e-5);
  // The animation counts as finished once the whole duration has passed, not after it.
  EXPECT_EQ(bar->isAnimating(), GetParam().elapsed < 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationTest,
                         ::testing::Values(AnimationCase{0, 0.2f}, AnimationCase{0.0625f, 0.4f},
                                           AnimationCase{0.125f, 0.6f}, AnimationCase{0.25f, 1},
                                           AnimationCase{1, 1}));

TEST(ProgressBarTest, ANewValueMidAnimationStartsFromWhatIsShown) {
  ProgressBar bar(0, 1, 0.01f, ProgressBarStyle());
  bar.setAnimateDuration(1);
  bar.setValue(1);
  bar.act(0.5f);  // shown: 0.5
  // The new animation runs from the shown 0.5 to 0 over a full second, so half a second later 0.25
  // is shown; starting from the value 1 would make the bar jump.
  bar.setValue(0);
  EXPECT_FLOAT_EQ(bar.getVisualValue(), 0.5f);
  bar.act(0.5f);
  EXPECT_FLOAT_EQ(bar.getVisualValue(), 0.25f);
}

TEST(ProgressBarTest, KnobBeforeFillsUpToTheShownValue) {
  StageApp app;
  ProgressBarStyle style;
  style.background = probe(0, 18);
  style.knobBefore = probe(0, 14);
  auto bar = std::make_shared<ProgressBar>(0, 1, 0.01f, style);
  bar->setBounds(0, 0, 200, 18);
  bar->setValue(0.25f);
  app.stage().addActor(bar);
  app.stage().draw();
  // The style still holds the drawable that the bar drew with, and probe() made it, so the cast
  // can read back the recorded rectangles.
  auto* fill = static_cast<widget_test::ProbeDrawable*>(style.knobBefore.get());
  ASSERT_EQ(fill->rects.size(), 1u);
  // A quarter of the 200 wide bar is 50, and the height left over, 18 - 14 = 4, is split evenly
  // above and below.
  EXPECT_FLOAT_EQ(fill->rects[0].width, 50);
  EXPECT_FLOAT_EQ(fill->rects[0].height, 14);
  EXPECT_FLOAT_EQ(fill->rects[0].y, 2) << "centred on the bar";
}

// The travel is 110 - 10 = 100 for 100 values, so a touch at x stands for x - 5 before rounding to
// the step of 10.
struct SliderFixture : ::testing::Test {
  SliderFixture() {
    // Track 110 wide with a 10-pixel knob: values 0..100 over x = 5..105.
    slider->setBounds(0, 0, 110, 20);
    slider->addListener(std::make_shared<ChangeListener>([this](ChangeEvent&, Actor*) {
      values.push_back(slider->getValue());
    }));
    app.stage().addActor(slider);
  }
  StageApp app;
  std::shared_ptr<Slider> slider = std::make_shared<Slider>(0, 100, 10, SliderStyle(probe(0, 10), probe(10, 20)));
  std::vector<float> values;
};

TEST_F(SliderFixture, DraggingFiresOneChangePerNewValue) {
  // The touch lands on value 0, which the slider already has, so it starts the drag without an
  // event.
  app.down(5, 10);
  EXPECT_TRUE(slider->isDragging());
  app.drag(7, 10);   // still 0 after snapping
  app.drag(26, 10);  // 21 -> 20
  app.drag(29, 10);  // 24 -> 20
  app.drag(60, 10);  // 55 -> 60
  // Far beyond the track the value stops at 100, and the release at the same place adds no second
  // event.
  app.drag(500, 10);
  app.up(500, 10);
  EXPECT_FALSE(slider->isDragging());
  EXPECT_EQ(values, (std::vector<float>{20, 60, 100}));
  EXPECT_EQ(slider->getPrefHeight(), 20) << "the knob is the taller";
}

TEST_F(SliderFixture, ReleaseListenerBesideTheSliderSeesTheRelease) {
  // The settings rows run their commit on release through their own listener.
  struct Release : InputListener {
    int* releases;
    // Returning true claims the touch, which is what brings this listener the matching touchUp.
    bool touchDown(InputEvent&, float, float, int, int) override { return true; }
    void touchUp(InputEvent&, float, float, int, int) override { ++*releases; }
  };
  int releases = 0;
  auto release = std::make_shared<Release>();
  release->releases = &releases;
  slider->addListener(release);
  // The swipe ends at x = 55, which is 50 on the track.
  app.swipe(5, 10, 55, 10);
  EXPECT_EQ(releases, 1);
  EXPECT_FLOAT_EQ(slider->getValue(), 50);
}

// Setting 8 fires one event with exactly 8. The later touch does not start from it: the touched
// position alone is rounded, 23 to 20 and then 27 to 30.
TEST_F(SliderFixture, AValueBetweenStepsIsShownUntilThePlayerMovesTheKnob) {
  ASSERT_TRUE(slider->setValue(8));
  EXPECT_EQ(values, (std::vector<float>{8})) << "the value given, not the step 10";
  app.stage().draw();
  EXPECT_FLOAT_EQ(slider->getKnobPosition(), 8) << "the knob drawn at 8 of 100";
  app.down(5 + 23, 10);  // 23 -> 20
  app.drag(5 + 27, 10);  // 27 -> 30
  app.up(5 + 27, 10);
  EXPECT_EQ(values, (std::vector<float>{8, 20, 30}));
}

TEST_F(SliderFixture, DisabledSliderIgnoresTouches) {
  slider->setDisabled(true);
  // On an enabled slider this swipe across the whole travel would end at 100; here neither the
  // value nor the event list may change.
  app.swipe(5, 10, 105, 10);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(slider->getValue(), 0);
}

}  // namespace
}  // namespace fw
