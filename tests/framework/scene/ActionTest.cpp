/*
 * Steps a stage by hand with chosen time deltas and checks what actions have done to their actors
 * after each step. The fixture puts one actor on the stage, and actions added to it advance when
 * the stage acts. Besides interpolation and composition, the tests cover what happens when actors
 * or actions are removed while the stage is acting. The last two build their own trees, to follow
 * an event to a parent's listener and to clear actions through nested groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "framework/graphics/Align.h"
#include "framework/scene/Actions.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Group.h"

namespace fw {
namespace {

using scene_test::StageFixture;

class ActionTest : public ::testing::Test {
 protected:
  // The actor has to be on the stage: stage->act reaches it there, and an actor without a stage
  // does not run its actions.
  void SetUp() override { f.stage->addActor(actor); }
  void frames(int count, float delta) {
    for (int i = 0; i < count; ++i) f.stage->act(delta);
  }
  StageFixture f;
  std::shared_ptr<Actor> actor = std::make_shared<Actor>();
};

TEST_F(ActionTest, TemporalActionsInterpolateAndEndExactly) {
  actor->setPosition(10, 20);
  actor->addAction(Actions::moveTo(50, 100, 1.0f));
  // A quarter of the way: x = 10 + 40 * 0.25 = 20 and y = 20 + 80 * 0.25 = 40.
  f.stage->act(0.25f);
  EXPECT_FLOAT_EQ(actor->getX(), 20);
  EXPECT_FLOAT_EQ(actor->getY(), 40);
  f.stage->act(0.5f);
  EXPECT_FLOAT_EQ(actor->getX(), 40);
  f.stage->act(10);  // overshoot ends at the target
  EXPECT_FLOAT_EQ(actor->getX(), 50);
  EXPECT_FLOAT_EQ(actor->getY(), 100);
  EXPECT_FALSE(actor->hasActions());

  // Squared easing makes half the time a quarter of the distance: 50 + 10 * 0.25 = 52.5.
  actor->addAction(Actions::moveBy(10, -10, 1.0f, Interpolation::pow2In));
  f.stage->act(0.5f);
  EXPECT_FLOAT_EQ(actor->getX(), 52.5f);
  f.stage->act(0.5f);
  EXPECT_FLOAT_EQ(actor->getX(), 60);
  EXPECT_FLOAT_EQ(actor->getY(), 90);

  actor->setSize(10, 10);
  // Aligning the centre of a 10 x 10 actor on (100, 50) puts its corner at (95, 45). With zero
  // duration the move completes in the next act, even one with a delta of 0.
  actor->addAction(Actions::moveToAligned(100, 50, Align::center, 0));
  f.stage->act(0);
  EXPECT_FLOAT_EQ(actor->getX(), 95);
  EXPECT_FLOAT_EQ(actor->getY(), 45);
  actor->addAction(Actions::sizeTo(30, 20, 2));
  // Half of the two seconds: the width goes from 10 to 20 and the height from 10 to 15.
  f.stage->act(1);
  EXPECT_FLOAT_EQ(actor->getWidth(), 20);
  EXPECT_FLOAT_EQ(actor->getHeight(), 15);
}

TEST_F(ActionTest, FadesStartFromTheCurrentAlpha) {
  actor->getColor().a = 0.6f;
  actor->addAction(Actions::fadeOut(0.3f));
  // Halfway from 0.6 to 0 is 0.3; a fade that assumed a start of 1 would give 0.5.
  f.stage->act(0.15f);
  EXPECT_NEAR(actor->getColor().a, 0.3f, 1e-6);
  f.stage->act(0.15f);
  EXPECT_FLOAT_EQ(actor->getColor().a, 0);
  actor->addAction(Actions::fadeIn(1));
  f.stage->act(0.5f);
  EXPECT_FLOAT_EQ(actor->getColor().a, 0.5f);

  actor->clearActions();
  actor->setColor(Color(1, 1, 1, 1));
  actor->addAction(Actions::color(Color(0, 0, 0, 0.5f), 0.12f, Interpolation::smooth));
  f.stage->act(0.06f);
  EXPECT_NEAR(actor->getColor().r, 0.5f, 1e-5);
  f.stage->act(0.06f);
  // Exact equality holds because the final step lands on the target colour instead of an
  // interpolated value.
  EXPECT_EQ(actor->getColor(), Color(0, 0, 0, 0.5f));
}

TEST_F(ActionTest, SequenceRunsOneAfterAnotherAndDelayWaits) {
  std::vector<std::string> log;
  actor->addAction(Actions::sequence(Actions::delay(0.2f), Actions::run([&] { log.push_back("a"); }),
                                     Actions::run([&] { log.push_back("b"); })));
  f.stage->act(0.1f);
  EXPECT_TRUE(log.empty());
  f.stage->act(0.1f);  // the delay ends
  EXPECT_TRUE(log.empty());
  // The step that finishes the delay does not go on to the next action, so "a" needs a further
  // frame and "b" one more after that.
  f.stage->act(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  f.stage->act(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(actor->hasActions());
}

TEST_F(ActionTest, ForeverRunsOncePerFrameAndRepeatCounts) {
  int forever = 0, repeated = 0;
  actor->addAction(Actions::forever(Actions::run([&] { ++forever; })));
  actor->addAction(Actions::repeat(3, Actions::run([&] { ++repeated; })));
  frames(5, 0.016f);
  EXPECT_EQ(forever, 5);
  EXPECT_EQ(repeated, 3);
  // The finished repeat has been removed from the actor, leaving just the endless one.
  EXPECT_EQ(actor->getActions().size(), 1u);
}

TEST_F(ActionTest, ParallelEndsWhenAllHaveEnded) {
  auto parallel = Actions::parallel(Actions::fadeOut(0.1f), Actions::moveBy(100, 0, 0.3f));
  actor->addAction(parallel);
  // After 0.2 seconds the fade is complete but the move is at two thirds, so the parallel action
  // must still be attached.
  frames(2, 0.1f);
  EXPECT_TRUE(actor->hasActions());
  EXPECT_FLOAT_EQ(actor->getColor().a, 0);
  f.stage->act(0.1f);
  EXPECT_FALSE(actor->hasActions());
  EXPECT_FLOAT_EQ(actor->getX(), 100);
}

TEST_F(ActionTest, VisibleAndRemoveActor) {
  actor->addAction(Actions::sequence(Actions::hide(), Actions::removeActor()));
  // A zero delta still advances the sequence by one action: hiding in this step, removal in the
  // next.
  f.stage->act(0);
  EXPECT_FALSE(actor->isVisible());
  f.stage->act(0);
  EXPECT_EQ(actor->getStage(), nullptr);
  EXPECT_FALSE(f.stage->getRoot()->hasChildren());
}

TEST_F(ActionTest, ARemovedActorsPendingRunNeverRuns) {
  bool ran = false;
  actor->addAction(Actions::sequence(Actions::delay(0.2f), Actions::run([&] { ran = true; })));
  f.stage->act(0.1f);
  actor->remove();
  // Half of the delay was left at removal, so these steps would be more than enough to reach the
  // run if the actor still acted.
  frames(5, 0.1f);
  actor->act(1);  // acting by hand: still not on a stage
  EXPECT_FALSE(ran);

  // Removed by its own action in mid-sequence: the rest does not run.
  auto other = std::make_shared<Actor>();
  f.stage->addActor(other);
  other->addAction(Actions::sequence(Actions::removeActor(), Actions::run([&] { ran = true; })));
  frames(3, 0.1f);
  EXPECT_FALSE(ran);
}

TEST_F(ActionTest, ActorsMayRemoveThemselvesAndOthersWhileActing) {
  auto group = std::make_shared<Group>();
  f.stage->addActor(group);
  std::vector<std::shared_ptr<Actor>> children;
  std::vector<int> acted(4, 0);
  for (int i = 0; i < 4; ++i) {
    auto child = std::make_shared<Actor>();
    children.push_back(child);
    group->addActor(child);
  }
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop variable is gone by the time the action
    // runs; the vectors outlive the stage steps and are taken by reference.
    children[i]->addAction(Actions::forever(Actions::run([&, i] {
      ++acted[i];
      if (i == 1) {
        // The children vector shares ownership, so the actor stays alive while its own action is
        // still executing.
        children[1]->remove();  // itself
        children[2]->remove();  // a later sibling: does not act this frame
      }
    })));
  }
  f.stage->act(0.016f);
  // Child 3 must still act in this frame: removing two entries from the group during the walk may
  // not make it skip the sibling that moves up.
  EXPECT_EQ(acted, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(group->getChildren().size(), 2u);
  f.stage->act(0.016f);
  EXPECT_EQ(acted, (std::vector<int>{2, 1, 0, 2}));
}

TEST_F(ActionTest, ClearActionsStopsEverything) {
  int runs = 0;
  actor->addAction(Actions::forever(Actions::run([&] { ++runs; })));
  actor->addAction(Actions::run([&] { actor->clearActions(); }));
  frames(3, 0.1f);
  // The endless action was added first, so it runs once before the second one clears both in the
  // same frame.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(actor->hasActions());
}

TEST(ChangeEventTest, ChangeListenersHearChangesFiredByCodeAndCanCancel) {
  StageFixture f;
  auto group = std::make_shared<Group>();
  auto widget = std::make_shared<Actor>();
  group->addActor(widget);
  f.stage->addActor(group);
  std::vector<Actor*> seen;
  bool cancel = false;
  // The listener sits on the group while the event is fired on the widget. The event has to travel
  // up to the parent, and the actor passed along is the widget.
  group->addListener(std::make_shared<ChangeListener>([&](ChangeEvent& event, Actor* actor) {
    seen.push_back(actor);
    if (cancel) event.cancel();
  }));
  ChangeEvent first;
  EXPECT_FALSE(widget->fire(first));
  cancel = true;
  // A new event per firing, so the two results are independent; fire returns true once a listener
  // has cancelled.
  ChangeEvent second;
  EXPECT_TRUE(widget->fire(second));
  EXPECT_EQ(seen, (std::vector<Actor*>{widget.get(), widget.get()}));
}

TEST(GroupActions, ClearActionsDeepDropsThemAtEveryDepthUnrunAndKeepsTheTree) {
  auto root = std::make_shared<Group>();
  auto group = std::make_shared<Group>();
  auto leaf = std::make_shared<Actor>();
  root->addActor(group);
  group->addActor(leaf);
  // What an action holds (a window's owner, say) goes with it.
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watched = held;
  int ran = 0;
  const std::vector<Actor*> actors{root.get(), group.get(), leaf.get()};
  for (Actor* a : actors) a->addAction(Actions::delay(0.5f, Actions::run([held, &ran] { ++ran; })));
  // Drops the test's own reference, leaving the copies captured by the three actions. The weak
  // pointer can then expire just when all of those actions have been destroyed.
  held.reset();

  root->clearActionsDeep();
  EXPECT_TRUE(watched.expired());
  for (Actor* a : actors) EXPECT_FALSE(a->hasActions());
  root->act(1.0f);
  EXPECT_EQ(ran, 0);
  ASSERT_EQ(group->getChildren().size(), 1u);
  EXPECT_EQ(leaf->getParent(), group.get());
}

}  // namespace
}  // namespace fw
