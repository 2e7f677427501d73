/*
 * Plays touches through a StageApp against a DragAndDrop and reads the outcome from a Log that its
 * sources and targets write to. A source hands out the payload when a drag starts, a target
 * answers whether it takes it, and the release ends in a drop or just a stop. Time comes from a
 * ManualClock in the fixture, so the minimum drag time is crossed only when a test advances it.
 * The last test builds its own setup because it destroys the DragAndDrop in the middle of a touch.
 */
#include "framework/scene/DragAndDrop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "framework/core/Clock.h"
#include "framework/scene/ClickListener.h"

namespace fw {
namespace {

using scene_test::fixed;
using widget_test::StageApp;

// Shared by reference between the sources and targets of one test, so its counts add up over
// several drags. The -1 means nothing was dropped yet, and stopTarget is a plain pointer that is
// only compared.
struct Log {
  int starts = 0, drops = 0, stops = 0, resets = 0;
  int lastDropped = -1;
  Actor* stopTarget = nullptr;
};

// The item number is both the payload and a switch: 0 makes dragStart return null after it has
// been counted.
class ItemSource : public DragAndDrop::Source {
 public:
  ItemSource(std::shared_ptr<Actor> actor, Log& log, int item) : Source(std::move(actor)), log_(log), item_(item) {}
  std::shared_ptr<DragAndDrop::Payload> dragStart(InputEvent&, float, float, int) override {
    ++log_.starts;
    if (item_ == 0) return nullptr;  // an empty slot starts no drag
    auto payload = std::make_shared<DragAndDrop::Payload>();
    payload->object = item_;
    payload->dragActor = fixed(8, 8);
    return payload;
  }
  void dragStop(InputEvent&, float, float, int, DragAndDrop::Payload*, DragAndDrop::Target* target) override {
    ++log_.stops;
    // A null target means the release found no target that takes the payload, and that overwrites
    // the result of an earlier drag.
    log_.stopTarget = target ? &target->getActor() : nullptr;
  }

 private:
  Log& log_;
  int item_;
};

// The fixed answer of drag() decides whether a release over this actor may become a drop.
class SlotTarget : public DragAndDrop::Target {
 public:
  SlotTarget(std::shared_ptr<Actor> actor, Log& log, bool accepts)
      : Target(std::move(actor)), log_(log), accepts_(accepts) {}
  bool drag(DragAndDrop::Source&, DragAndDrop::Payload&, float, float, int) override { return accepts_; }
  void reset(DragAndDrop::Source&, DragAndDrop::Payload&) override { ++log_.resets; }
  void drop(DragAndDrop::Source&, DragAndDrop::Payload& payload, float, float, int) override {
    ++log_.drops;
    // The cast must name the type stored by dragStart, an int; another type would throw
    // std::bad_any_cast.
    log_.lastDropped = std::any_cast<int>(payload.object);
  }

 private:
  Log& log_;
  bool accepts_;
};

struct DndFixture : ::testing::Test {
  // The three actors lie apart on one row: the source over x 0 to 20, good over 100 to 120, bad
  // over 150 to 170. A release at 110 thus hits good, 160 hits bad and 60 hits nothing.
  DndFixture() {
    source->setBounds(0, 0, 20, 20);
    good->setBounds(100, 0, 20, 20);
    bad->setBounds(150, 0, 20, 20);
    for (auto& a : {source, good, bad}) app.stage().addActor(a);
    dnd.setDragTime(120);
    dnd.addSource(std::make_shared<ItemSource>(source, log, 7));
    dnd.addTarget(std::make_shared<SlotTarget>(good, log, true));
    dnd.addTarget(std::make_shared<SlotTarget>(bad, log, false));
  }
  // A drag from the source to x that lasts the given milliseconds.
  void dragTo(float x, int millis) {
    // The first move of 20 starts the drag and the second brings it to x. The clock advances
    // before the release, so 200 ms exceeds the drag time of 120 and 50 ms falls short.
    app.down(10, 10);
    app.drag(30, 10);
    app.drag(x, 10);
    clock.advanceMillis(millis);
    app.up(x, 10);
  }
  // Order matters here: the override refers to the clock and must go before it, and the log must
  // outlive dnd, whose sources and targets hold references to it.
  ManualClock clock;
  ScopedClockOverride clockOverride{clock};
  StageApp app;
  std::shared_ptr<Actor> source = fixed(20, 20), good = fixed(20, 20), bad = fixed(20, 20);
  Log log;
  DragAndDrop dnd;
};

TEST_F(DndFixture, DropOnAnAcceptingTargetAfterTheDragTime) {
  dragTo(110, 200);
  EXPECT_EQ(log.drops, 1);
  EXPECT_EQ(log.lastDropped, 7);
  EXPECT_EQ(log.stopTarget, good.get());
  EXPECT_FALSE(dnd.isDragging());
  EXPECT_EQ(app.stage().getActors().size(), 3u) << "the drag actor is gone";
}

TEST_F(DndFixture, NoDropOnARefusingTargetOrBeforeTheDragTime) {
  dragTo(160, 200);
  dragTo(110, 50);
  dragTo(60, 200);  // over no target
  EXPECT_EQ(log.drops, 0);
  // Each of the three drags ends in a dragStop although none ends in a drop.
  EXPECT_EQ(log.stops, 3);
  EXPECT_EQ(log.stopTarget, nullptr);
}

TEST_F(DndFixture, DragActorFollowsThePointerWithItsOffset) {
  dnd.setDragActorPosition(-4, -4);
  app.down(10, 10);
  app.drag(30, 10);
  app.drag(60, 40);
  ASSERT_NE(dnd.getDragActor(), nullptr);
  // The pointer at (60, 40) plus the offset (-4, -4) gives (56, 36).
  EXPECT_NEAR(dnd.getDragActor()->getX(), 56, 1);
  EXPECT_NEAR(dnd.getDragActor()->getY(), 36, 1);
  // The drag actor lies close to the pointer, so it must not take the touch from what is below it.
  EXPECT_EQ(dnd.getDragActor()->getTouchable(), Touchable::disabled);
  app.up(60, 40);
}

TEST_F(DndFixture, ClearRemovesEverySourceSoNoDragStarts) {
  dnd.clear();
  EXPECT_EQ(dnd.sourceCount(), 0u);
  // The same drag drops on good in the first test, so zero starts here can only come from clear().
  dragTo(110, 200);
  EXPECT_EQ(log.starts, 0);
  EXPECT_EQ(log.drops, 0);
  EXPECT_TRUE(source->getListeners().empty());
}

TEST_F(DndFixture, ASourceWithoutPayloadLeavesTheTouchToOthers) {
  auto empty = fixed(20, 20);
  empty->setBounds(0, 50, 20, 20);
  app.stage().addActor(empty);
  int clicks = 0;
  empty->addListener(std::make_shared<ClickListener>([&](InputEvent&, float, float) { ++clicks; }));
  dnd.addSource(std::make_shared<ItemSource>(empty, log, 0));
  app.down(10, 60);
  app.drag(20, 60);  // out of the drag tap square, still inside the actor
  app.up(20, 60);
  // The source was asked once and gave no payload, so the touch stays with the click listener and
  // the release still counts as a click.
  EXPECT_EQ(log.starts, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dnd.isDragging());
}

TEST(DragAndDropTest, GoneMidDragLeavesAReleaseThatDoesNothing) {
  StageApp app;
  Log log;
  auto source = fixed(20, 20);
  source->setBounds(0, 0, 20, 20);
  app.stage().addActor(source);
  auto dnd = std::make_unique<DragAndDrop>();
  dnd->setDragTime(0);
  dnd->addSource(std::make_shared<ItemSource>(source, log, 3));
  app.down(10, 10);
  app.drag(40, 10);
  ASSERT_TRUE(dnd->isDragging());
  // Destroyed while the finger is down: the move and release that follow must not reach it, and no
  // dragStop is reported.
  dnd.reset();  // the window that owned it closed
  app.drag(50, 10);
  app.up(50, 10);
  EXPECT_EQ(log.stops, 0);
  EXPECT_EQ(app.stage().getActors().size(), 1u) << "the drag actor went with it";
}

}  // namespace
}  // namespace fw
