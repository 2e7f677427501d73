/*
 * Checks what the stage itself is responsible for: mapping window points, tracking which listener
 * owns a touch, and letting go of its actors when it is cleared or destroyed. Tests call the input
 * methods directly and read counters or recorded targets from small listeners.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Actions.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputListener.h"

namespace fw {
namespace {

using scene_test::StageFixture;

// Claims every touch-down, which gives it the touch focus and so the later touch-up.
struct Claim : InputListener {
  int downs = 0, ups = 0;
  // Starts as true so that a false can only come from a touch-up that was really delivered.
  bool lastUpWasFocus = true;
  bool touchDown(InputEvent&, float, float, int, int) override { return ++downs, true; }
  void touchUp(InputEvent& event, float, float, int, int) override {
    ++ups;
    lastUpWasFocus = event.isTouchFocus();
  }
};

TEST(StageTest, LetterboxedViewportMapsTouchesAndIgnoresTheBars) {
  // A 100 x 100 world fitted into a 200 x 100 window: bars of 50 at each side.
  auto viewport = std::make_shared<ScalingViewport>(Scaling::fit, 100.0f, 100.0f);
  viewport->update(200, 100, true);
  Stage stage(viewport, std::make_shared<RecordingBatch>());
  EXPECT_FLOAT_EQ(stage.getWidth(), 100);
  EXPECT_FLOAT_EQ(stage.getHeight(), 100);

  // Window x 100 less the bar of 50 is world 50, and window y 25 counted from the top is world 75.
  // The world fills the height exactly, so no scaling is involved.
  Vector2 p = stage.screenToStageCoordinates(Vector2(100, 25));
  EXPECT_NEAR(p.x, 50, 0.5);
  EXPECT_NEAR(p.y, 75, 0.5);
  Vector2 back = stage.stageToScreenCoordinates(p);
  EXPECT_NEAR(back.x, 100, 0.5);
  EXPECT_NEAR(back.y, 25, 0.5);

  auto actor = std::make_shared<Actor>();
  actor->setBounds(0, 0, 100, 100);
  auto claim = std::make_shared<Claim>();
  actor->addListener(claim);
  stage.addActor(actor);
  EXPECT_FALSE(stage.touchDown(20, 50, 0, 0));  // on the left bar
  // Window x 60 is world x 10, just past the left bar.
  EXPECT_TRUE(stage.touchDown(60, 50, 1, 0));
  EXPECT_EQ(claim->downs, 1);
  EXPECT_FALSE(stage.touchDown(60, 50, Stage::kMaxPointers, 0));  // no such pointer
  EXPECT_FALSE(stage.touchDown(60, 50, -1, 0));
}

TEST(StageTest, CancelTouchFocusExceptKeepsOneListener) {
  StageFixture f;
  auto actor = std::make_shared<Actor>();
  actor->setBounds(0, 0, 50, 50);
  auto keep = std::make_shared<Claim>();
  auto drop = std::make_shared<Claim>();
  actor->addListener(keep);
  actor->addListener(drop);
  f.stage->addActor(actor);
  f.stage->touchDown(10, f.sy(10), 0, 0);
  // The dropped listener gets its touch-up at once, with isTouchFocus() false, which lets it tell
  // a cancel from a real release. The real one below reaches only the kept listener.
  f.stage->cancelTouchFocusExcept(keep.get(), actor.get());
  EXPECT_EQ(drop->ups, 1);
  EXPECT_FALSE(drop->lastUpWasFocus);
  EXPECT_EQ(keep->ups, 0);
  f.stage->touchUp(10, f.sy(10), 0, 0);
  EXPECT_EQ(keep->ups, 1);
  EXPECT_TRUE(keep->lastUpWasFocus);
  EXPECT_EQ(drop->ups, 1);
}

TEST(StageTest, ActorsOutlivingTheStageForgetIt) {
  std::shared_ptr<Group> kept = std::make_shared<Group>();
  auto child = std::make_shared<Actor>();
  kept->addActor(child);
  bool ran = false;
  child->addAction(Actions::run([&] { ran = true; }));
  {
    // The stage dies at the end of this block while the group lives on through the test's own
    // pointer, so neither it nor its child may keep a pointer to the stage.
    StageFixture f;
    f.stage->addActor(kept);
    f.stage->setKeyboardFocus(child.get());
    EXPECT_EQ(child->getStage(), f.stage.get());
  }
  EXPECT_EQ(kept->getStage(), nullptr);
  EXPECT_EQ(child->getStage(), nullptr);
  // Actions do not run while the actor has no stage. The action is kept, not lost, and runs on the
  // first act() after the group joins another stage.
  kept->act(1);
  EXPECT_FALSE(ran);
  // Still a usable group: move it onto another stage.
  StageFixture other;
  other.stage->addActor(kept);
  other.stage->act(0);
  EXPECT_TRUE(ran);
}

TEST(StageTest, ClearDropsActorsListenersAndFocus) {
  StageFixture f;
  auto actor = std::make_shared<Actor>();
  f.stage->addActor(actor);
  f.stage->addListener(std::make_shared<Claim>());
  f.stage->setKeyboardFocus(actor.get());
  f.stage->setScrollFocus(actor.get());
  f.stage->clear();
  EXPECT_TRUE(f.stage->getActors().empty());
  // Listeners added to the stage sit on its root, so the root's list is the one to check.
  EXPECT_TRUE(f.stage->getRoot()->getListeners().empty());
  EXPECT_EQ(f.stage->getKeyboardFocus(), nullptr);
  EXPECT_EQ(f.stage->getScrollFocus(), nullptr);
  EXPECT_EQ(actor->getStage(), nullptr);
}

TEST(StageTest, StageListenerSeesTouchesOnChildrenAndOnEmptySpace) {
  StageFixture f;
  struct Watch : InputListener {
    std::vector<Actor*> targets;
    bool touchDown(InputEvent& event, float, float, int, int) override {
      targets.push_back(event.getTarget());
      // Returning false makes touchDown report both touches as unhandled although the listener saw
      // them. On empty space the target is the root itself.
      return false;
    }
  };
  auto watch = std::make_shared<Watch>();
  f.stage->addListener(watch);
  auto actor = std::make_shared<Actor>();
  actor->setBounds(0, 0, 20, 20);
  f.stage->addActor(actor);
  EXPECT_FALSE(f.stage->touchDown(5, f.sy(5), 0, 0));
  EXPECT_FALSE(f.stage->touchDown(150, f.sy(50), 1, 0));
  EXPECT_EQ(watch->targets, (std::vector<Actor*>{actor.get(), f.stage->getRoot()}));
}

}  // namespace
}  // namespace fw
