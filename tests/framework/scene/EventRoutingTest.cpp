/*
 * Sends touches, keys, scrolls and mouse moves into a stage and checks which listeners hear them,
 * in what order and with what return value. The routing listeners append to one shared log, so a
 * single vector comparison proves both the order and the absence of extra calls. Flags on a
 * listener decide whether it claims, stops or handles what it hears. The click tests send a press,
 * drags and a release through the same kind of stage and count callbacks. Stage points go through
 * the fixture's y flip first, so stage y 25 enters as window y 75.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "framework/core/Clock.h"
#include "framework/core/InputMultiplexer.h"
#include "framework/core/Keys.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/DragListener.h"
#include "framework/scene/FocusListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using scene_test::StageFixture;

// Records what it sees as "<name>:<phase>:<type>" and does what it is told.
class Recorder : public InputListener {
 public:
  // The log is held by reference, so several recorders interleave their entries in one vector,
  // which has to outlive the events they hear.
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

  bool handle(Event& event) override {
    auto* in = dynamic_cast<InputEvent*>(&event);
    // Listeners are handed events of other classes too, such as focus events. The cast fails for
    // those, so they stay out of the log and the expected lists hold input only.
    if (!in) return false;
    InputEvent& input = *in;
    // The entry is written before any flag acts, so an event that this recorder stops or cancels
    // still shows that it got this far.
    log_.push_back(name_ + (event.isCapture() ? ":capture:" : ":bubble:") + typeName(input.getType()));
    // These two types return here without reaching InputListener::handle, so the result is
    // claimTouch alone. handleIt marks the event itself and is independent of that: the stage can
    // report a touch-down as handled although no recorder claimed it.
    if (input.getType() == InputEvent::Type::touchDown || input.getType() == InputEvent::Type::keyDown) {
      if (stop) event.stop();
      if (cancel) event.cancel();
      if (handleIt) event.handle();
      return claimTouch;
    }
    return InputListener::handle(event);
  }
  // Reached through InputListener::handle. The coordinates are local to the listener's actor and
  // are kept apart from the log, which holds only names, phases and types.
  void touchDragged(InputEvent& event, float x, float y, int pointer) override { lastX = x, lastY = y; }
  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override { lastX = x, lastY = y; }

  static std::string typeName(InputEvent::Type type) {
    switch (type) {
      case InputEvent::Type::touchDown: return "down";
      case InputEvent::Type::touchUp: return "up";
      case InputEvent::Type::touchDragged: return "drag";
      case InputEvent::Type::mouseMoved: return "moved";
      case InputEvent::Type::enter: return "enter";
      case InputEvent::Type::exit: return "exit";
      case InputEvent::Type::scrolled: return "scrolled";
      case InputEvent::Type::keyDown: return "keyDown";
      case InputEvent::Type::keyUp: return "keyUp";
      case InputEvent::Type::keyTyped: return "keyTyped";
    }
    return "?";
  }

  // The flags are read again at each touch-down or key-down, so a test may change them after the
  // recorder is registered.
  bool stop = false, cancel = false, handleIt = false, claimTouch = false;
  float lastX = 0, lastY = 0;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// root > group (at 10,10, 100x50) > child (at 5,5, 20x20)
class EventRoutingTest : public ::testing::Test {
 protected:
  // The offsets add up: the child's lower left corner is at stage 10 + 5 = 15 and its upper right
  // at 35 on both axes. The coordinates in the tests rely on these numbers.
  void SetUp() override {
    group->setBounds(10, 10, 100, 50);
    child->setBounds(5, 5, 20, 20);
    group->addActor(child);
    f.stage->addActor(group);
  }
  // Capture listeners and ordinary ones are registered through separate calls, so a test that
  // wants both phases of one actor calls this twice. The returned pointer is how a test sets the
  // flags.
  std::shared_ptr<Recorder> listen(Actor& actor, const std::string& name, bool capture = false) {
    auto recorder = std::make_shared<Recorder>(log, name);
    if (capture) {
      actor.addCaptureListener(recorder);
    } else {
      actor.addListener(recorder);
    }
    return recorder;
  }
  // Touch-down on the child's centre (stage 25, 25).
  bool touchChild(int pointer = 0, int button = 0) {
    return f.stage->touchDown(20 + 5, f.sy(25), pointer, button);
  }

  StageFixture f;
  std::shared_ptr<Group> group = std::make_shared<Group>();
  std::shared_ptr<Actor> child = std::make_shared<Actor>();
  std::vector<std::string> log;
};

TEST_F(EventRoutingTest, CaptureRunsFromTheRootDownThenBubblingRunsBackUp) {
  listen(*f.stage->getRoot(), "root", true);
  listen(*f.stage->getRoot(), "root");
  listen(*group, "group", true);
  listen(*group, "group");
  listen(*child, "child", true);
  listen(*child, "child");
  // No recorder claims or handles the touch, so the stage reports it as unhandled even though six
  // listeners saw it.
  EXPECT_FALSE(touchChild());
  EXPECT_EQ(log, (std::vector<std::string>{"root:capture:down", "group:capture:down", "child:capture:down",
                                           "child:bubble:down", "group:bubble:down", "root:bubble:down"}));
}

TEST_F(EventRoutingTest, StopEndsPropagationAfterTheActorsListenersButHandleDoesNot) {
  struct Case {
    bool stop, handle;
    std::vector<std::string> expected;
    bool handled;
  };
  // In the first row stop keeps the event from the group, yet the result is false because stopping
  // is not handling. In the second row the event is marked handled and still climbs to the group.
  for (const Case& c : {Case{true, false, {"child:bubble:down", "child2:bubble:down"}, false},
                        Case{false, true, {"child:bubble:down", "child2:bubble:down", "group:bubble:down"}, true}}) {
    // The actors and the log are shared by both rows, so the recorders and entries of the previous
    // row have to go first.
    log.clear();
    child->clearListeners();
    group->clearListeners();
    auto first = listen(*child, "child");
    first->stop = c.stop;
    first->handleIt = c.handle;
    listen(*child, "child2");  // every listener of one actor is told
    listen(*group, "group");
    EXPECT_EQ(touchChild(), c.handled);
    EXPECT_EQ(log, c.expected);
    // Ends the press of pointer 0, so the next row starts from a released pointer.
    f.stage->touchUp(25, f.sy(25), 0, 0);
  }
}

TEST_F(EventRoutingTest, TouchDownIsHandledOnlyWhenAListenerClaimsIt) {
  // Unhandled touches pass on to the next processor (the map input).
  struct Counter : InputAdapter {
    int downs = 0;
    // Counts the touch, then returns true through the comma operator, so the multiplexer's result
    // is true whether the stage or the map took it. Only the count tells the two apart.
    bool touchDown(int, int, int, int) override { return ++downs, true; }
  };
  Counter map;
  InputMultiplexer multiplexer;
  // The order matters: the stage is asked first, and the map gets a touch only when the stage
  // returns false.
  multiplexer.addProcessor(f.stage.get());
  multiplexer.addProcessor(&map);

  auto recorder = listen(*child, "child");
  EXPECT_TRUE(multiplexer.touchDown(150, f.sy(80), 0, 0));  // empty stage area
  EXPECT_EQ(map.downs, 1);
  // Each press uses a new pointer, because the earlier ones are never released.
  EXPECT_TRUE(multiplexer.touchDown(25, f.sy(25), 1, 0));  // on the child, not claimed
  EXPECT_EQ(map.downs, 2);
  // The same point as before, so the claim is the only difference and the map's count has to stay
  // at 2.
  recorder->claimTouch = true;
  EXPECT_TRUE(multiplexer.touchDown(25, f.sy(25), 2, 0));
  EXPECT_EQ(map.downs, 2);
}

TEST_F(EventRoutingTest, TouchFocusDeliversDragsAndTouchUpOutsideTheActor) {
  auto recorder = listen(*child, "child");
  // Claiming the touch-down is what gives this listener the touch focus for pointer 0.
  recorder->claimTouch = true;
  ASSERT_TRUE(touchChild(0, 0));
  EXPECT_TRUE(f.stage->isTouchFocusTarget(child.get()));

  // Far outside the child (stage 180, 90): still told, in its coordinates.
  EXPECT_TRUE(f.stage->touchDragged(180, f.sy(90), 0));
  // The child starts at stage 15, so stage 180 is 165 in its own coordinates. Values beyond its
  // size of 20 are expected here, since a focused drag is not limited to the actor's bounds.
  EXPECT_FLOAT_EQ(recorder->lastX, 180 - 15);
  EXPECT_FLOAT_EQ(recorder->lastY, 90 - 15);
  // Another pointer's drag is not its business.
  EXPECT_FALSE(f.stage->touchDragged(50, f.sy(50), 1));
  // The touch-up of another button does not end the focus.
  EXPECT_FALSE(f.stage->touchUp(180, f.sy(90), 0, 1));
  // Pointer and button both match the press now, so the listener gets its touch-up and the focus
  // ends. The log below has just three entries, which proves that the wrong pointer and the wrong
  // button were never delivered.
  EXPECT_TRUE(f.stage->touchUp(190, f.sy(95), 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"child:bubble:down", "child:bubble:drag", "child:bubble:up"}));
  EXPECT_FALSE(f.stage->isTouchFocusTarget(child.get()));
  // With the focus gone, the same touch-up finds no taker.
  EXPECT_FALSE(f.stage->touchUp(190, f.sy(95), 0, 0));
}

TEST_F(EventRoutingTest, RemovingTheFocusedActorCancelsItsTouchFocus) {
  auto recorder = listen(*child, "child");
  recorder->claimTouch = true;
  touchChild();
  // The touch-up is sent during remove() itself, so a listener can end its pressed state without
  // waiting for the real release. That release then reaches nobody.
  child->remove();
  EXPECT_EQ(log.back(), "child:bubble:up");  // the cancelled touch-up
  EXPECT_FALSE(f.stage->touchUp(25, f.sy(25), 0, 0));
}

TEST_F(EventRoutingTest, KeysGoToTheKeyboardFocusOrTheRootAndBubbleToStageListeners) {
  listen(*f.stage->getRoot(), "stage");
  listen(*child, "child");
  // No keyboard focus is set yet, so the key goes to the root and the child hears nothing.
  EXPECT_FALSE(f.stage->keyDown(Keys::A));
  EXPECT_EQ(log, (std::vector<std::string>{"stage:bubble:keyDown"}));

  log.clear();
  EXPECT_TRUE(f.stage->setKeyboardFocus(child.get()));
  EXPECT_TRUE(child->hasKeyboardFocus());
  f.stage->keyTyped(U'\u00e9');
  f.stage->keyUp(Keys::A);
  EXPECT_EQ(log, (std::vector<std::string>{"child:bubble:keyTyped", "stage:bubble:keyTyped", "child:bubble:keyUp",
                                           "stage:bubble:keyUp"}));

  // A key listener that stops the event keeps it from the stage listener.
  log.clear();
  // The first recorder would log a second entry for the child, so it is replaced rather than
  // joined by the stopper.
  child->clearListeners();
  auto stopper = listen(*child, "child");
  stopper->stop = true;
  // Needed for the true result below: stopping an event does not mark it as handled.
  stopper->handleIt = true;
  EXPECT_TRUE(f.stage->keyDown(Keys::ESCAPE));
  EXPECT_EQ(log, (std::vector<std::string>{"child:bubble:keyDown"}));

  // Removing the focused actor drops the focus back to the root.
  child->remove();
  EXPECT_EQ(f.stage->getKeyboardFocus(), nullptr);
}

TEST_F(EventRoutingTest, CaptureListenerOnAnAncestorSeesKeysAimedInside) {
  auto capture = listen(*group, "group", true);
  // The capture phase comes first, so the event is already handled when it reaches the child. The
  // child still gets it, and keyDown returns true on the strength of the ancestor alone.
  capture->handleIt = true;
  listen(*child, "child");
  f.stage->setKeyboardFocus(child.get());
  EXPECT_TRUE(f.stage->keyDown(Keys::BACK));
  EXPECT_EQ(log, (std::vector<std::string>{"group:capture:keyDown", "child:bubble:keyDown"}));
}

TEST_F(EventRoutingTest, FocusListenersHearGainAndLossAndMayRefuseTheLoss) {
  // A local struct cannot reach the fixture's members, so it carries its own pointer to the log.
  // It writes the name of the actor it is told about, not of the actor it is attached to.
  struct Focus : FocusListener {
    std::vector<std::string>* log;
    bool refuse = false;
    void keyboardFocusChanged(FocusEvent& event, Actor* actor, bool focused) override {
      log->push_back(actor->getName() + (focused ? "+" : "-"));
      // Cancelling the loss event makes setKeyboardFocus give up: it returns false and the old
      // focus stays. A gain is not refused here.
      if (!focused && refuse) event.cancel();
    }
  };
  child->setName("child");
  group->setName("group");
  auto childFocus = std::make_shared<Focus>();
  childFocus->log = &log;
  child->addListener(childFocus);
  auto groupFocus = std::make_shared<Focus>();
  groupFocus->log = &log;
  group->addListener(groupFocus);

  f.stage->setKeyboardFocus(child.get());
  // The child's event bubbles to the group's listener too.
  EXPECT_EQ(log, (std::vector<std::string>{"child+", "child+"}));
  log.clear();
  childFocus->refuse = true;
  EXPECT_FALSE(f.stage->setKeyboardFocus(group.get()));
  EXPECT_EQ(f.stage->getKeyboardFocus(), child.get());
  childFocus->refuse = false;
  EXPECT_TRUE(f.stage->setKeyboardFocus(group.get()));
  EXPECT_EQ(f.stage->getKeyboardFocus(), group.get());
}

TEST_F(EventRoutingTest, ScrollGoesToTheScrollFocus) {
  listen(*child, "child");
  listen(*f.stage->getRoot(), "stage");
  // Without a scroll focus the event goes to the root only. After the focus is set it starts at
  // the child and bubbles up, which explains the three entries.
  f.stage->scrolled(0, 1);
  f.stage->setScrollFocus(child.get());
  f.stage->scrolled(0, -1);
  EXPECT_EQ(log, (std::vector<std::string>{"stage:bubble:scrolled", "child:bubble:scrolled", "stage:bubble:scrolled"}));
}

TEST_F(EventRoutingTest, MouseMovesFireEnterAndExit) {
  listen(*child, "child");
  listen(*group, "group");
  f.stage->mouseMoved(50, f.sy(30));  // over the group only
  f.stage->mouseMoved(25, f.sy(25));  // over the child
  f.stage->mouseMoved(190, f.sy(95));  // over nothing
  // Moving from the group onto the child gives the group an exit and then an enter: the exit is
  // its own, the enter is the child's event bubbling up. Moves and exits of the child reach the
  // group the same way.
  std::vector<std::string> expected{"group:bubble:enter", "group:bubble:moved",
                                    "group:bubble:exit",  "child:bubble:enter", "group:bubble:enter",
                                    "child:bubble:moved", "group:bubble:moved", "child:bubble:exit",
                                    "group:bubble:exit"};
  EXPECT_EQ(log, expected);
}

// Clicks through a stage: press at one point, release at another.
class ClickTest : public ::testing::Test {
 protected:
  // The actor covers x 50 to 90 and y 20 to 40. Points outside that box can click only by way of
  // the tap square.
  void SetUp() override {
    button->setBounds(50, 20, 40, 20);
    f.stage->addActor(button);
    click = std::make_shared<ClickListener>([this](InputEvent&, float, float) { ++clicks; });
    button->addListener(click);
  }
  // The parameter hides the fixture's actor of the same name, so inside these helpers button is
  // the mouse button number.
  void press(float x, float y, int button = 0) { f.stage->touchDown(static_cast<int>(x), f.sy(y), 0, button); }
  void drag(float x, float y) { f.stage->touchDragged(static_cast<int>(x), f.sy(y), 0); }
  void release(float x, float y, int button = 0) { f.stage->touchUp(static_cast<int>(x), f.sy(y), 0, button); }

  StageFixture f;
  std::shared_ptr<Actor> button = std::make_shared<Actor>();
  std::shared_ptr<ClickListener> click;
  int clicks = 0;
};

TEST_F(ClickTest, ReleaseOverTheActorOrInsideTheTapSquareClicks) {
  struct Case {
    float releaseX, releaseY;
    int clicks;
  };
  // Pressed at (55, 25), the actor's left edge is at x = 50.
  for (const Case& c : {Case{85, 35, 1}, Case{42, 25, 1}, Case{30, 25, 0}, Case{55, 12, 1}, Case{55, 5, 0}}) {
    // The tap square reaches 14 units each way from the press. x = 85 is beyond it but on the
    // actor, so it clicks; x = 42 is off the actor but 13 away, so it clicks too; x = 30 is 25
    // away and fails. Downwards, y = 12 is 13 away and clicks, y = 5 is 20 away and does not.
    clicks = 0;
    press(55, 25);
    EXPECT_TRUE(click->isPressed());
    release(c.releaseX, c.releaseY);
    EXPECT_EQ(clicks, c.clicks) << c.releaseX << ", " << c.releaseY;
    EXPECT_FALSE(click->isPressed());
  }
}

TEST_F(ClickTest, DraggingOutOfTheTapSquareForgetsIt) {
  press(55, 25);
  drag(20, 25);  // far outside: the tap square no longer counts
  EXPECT_FALSE(click->isPressed());
  // This point is off the actor but only 10 from the press, so without the drag it would click.
  // The earlier exit has to be remembered, not judged from the release point alone.
  release(45, 25);  // would be inside the tap square of the press
  EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, ButtonFilterAndCancel) {
  press(55, 25, 1);
  release(55, 25, 1);
  EXPECT_EQ(clicks, 0);  // secondary button, default filter primary
  // -1 accepts any button, and the filter stays that way for the rest of the test.
  click->setButton(-1);
  press(55, 25, 1);
  release(55, 25, 1);
  EXPECT_EQ(clicks, 1);

  press(55, 25);
  // Cancelling takes the touch focus away, so the release that follows no longer reaches the
  // listener and the count stays at 1.
  f.stage->cancelTouchFocus();
  release(55, 25);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(click->isPressed());
}

TEST_F(ClickTest, AQuickTapStaysVisuallyPressedForAMoment) {
  ManualClock clock;
  // Has to be in place before the press, so that the tap is timed by the clock the test moves by
  // hand.
  ScopedClockOverride override(clock);
  press(55, 25);
  release(55, 25);
  EXPECT_FALSE(click->isPressed());
  EXPECT_TRUE(click->isVisualPressed());
  // The two checks fall at 99 and 101 ms after the release, so they enclose a limit near 100 ms
  // without testing the exact edge.
  clock.advanceMillis(99);
  EXPECT_TRUE(click->isVisualPressed());
  clock.advanceMillis(2);
  EXPECT_FALSE(click->isVisualPressed());

  press(55, 25);
  f.stage->cancelTouchFocus();  // a scroll took over: no pressed look
  EXPECT_FALSE(click->isVisualPressed());
}

TEST_F(ClickTest, TapSquareSizeIsSettable) {
  click->setTapSquareSize(2);
  // Pressed just inside the left edge at 50 and released 4 units away, off the actor. The default
  // square would accept that; a size of 2 does not.
  press(51, 25);
  release(47, 25);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, DragListenerStartsOutsideTheTapSquare) {
  struct Drag : DragListener {
    std::vector<std::string> events;
    void dragStart(InputEvent&, float x, float, int) override { events.push_back("start"); }
    void drag(InputEvent&, float x, float, int) override { events.push_back("drag"); }
    void dragStop(InputEvent&, float x, float, int) override { events.push_back("stop"); }
  };
  auto dragger = std::make_shared<Drag>();
  button->addListener(dragger);
  press(55, 25);
  drag(60, 25);  // within 14 units: no drag yet
  EXPECT_FALSE(dragger->isDragging());
  // 25 units from the press, so this one move starts the drag and also reports it: the log gets
  // "start" and "drag" together.
  drag(80, 25);
  EXPECT_TRUE(dragger->isDragging());
  drag(85, 25);
  // The delta is measured from the previous drag position, 85 - 80 = 5, not from the press at 55.
  EXPECT_FLOAT_EQ(dragger->getDeltaX(), 5);
  release(85, 25);
  EXPECT_EQ(dragger->events, (std::vector<std::string>{"start", "drag", "drag", "stop"}));
}

}  // namespace
}  // namespace fw
