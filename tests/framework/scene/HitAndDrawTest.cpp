/*
 * Builds small actor trees on a stage and checks two views of them: which actor is found at a
 * point, and what reaches the batch when the stage draws. Hit tests ask the stage for the actor at
 * a stage point, with a flag that says whether touchability counts. Draw tests give a recording
 * drawable to an image or table and then inspect the recorded rectangle, colour and matrix. Both
 * views have to agree on position, scale, clipping, visibility and child order, or users would
 * touch something other than what they see.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/Batch.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/HorizontalGroup.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using scene_test::StageFixture;

// Records the rectangle and batch colour of every draw.
class ProbeDrawable : public BaseDrawable {
 public:
  // Colour and matrix are stored as copies because the batch changes them while the tree is drawn.
  // Reading them from the batch afterwards would show the restored state, not the one used for
  // this call.
  struct Call {
    float x, y, width, height;
    Color color;
    Matrix4 transform;
  };
  void draw(Batch& batch, float x, float y, float width, float height) override {
    calls.push_back({x, y, width, height, batch.getColor(), batch.getTransformMatrix()});
  }
  std::vector<Call> calls;
};

TEST(HitTest, ScaledTransformGroupScalesAboutItsOrigin) {
  StageFixture f;
  auto group = std::make_shared<Group>();
  group->setBounds(50, 20, 40, 40);
  group->setOrigin(20, 20);
  // The scale works about the origin at stage (70, 40). In y the child therefore runs from 40 + (0
  // - 20) * 2 = 0 to 40 + (10 - 20) * 2 = 20.
  group->setScale(2);
  auto child = std::make_shared<Actor>();
  child->setBounds(0, 0, 10, 10);
  group->addActor(child);
  f.stage->addActor(group);

  // The child covers group-local 0..10, which the scale maps to stage
  // 30..50 on both axes (the origin 20,20 sits at stage 70,40).
  struct Case {
    float x, y;
    bool hit;
  };
  for (const Case& c : {Case{31, 1, true}, Case{49, 19, true}, Case{51, 10, false}, Case{55, 22, false}}) {
    // Compared with the child rather than with null, because a point that misses the child can
    // still lie on the scaled group.
    EXPECT_EQ(f.stage->hit(c.x, c.y, true) == child.get(), c.hit) << c.x << ", " << c.y;
  }
  // Local 5 maps to 70 + (5 - 20) * 2 = 40 in x and 40 + (5 - 20) * 2 = 10 in y. The way back has
  // to undo the scale as well as the offset.
  Vector2 stagePoint = child->localToStageCoordinates(Vector2(5, 5));
  EXPECT_FLOAT_EQ(stagePoint.x, 40);
  EXPECT_FLOAT_EQ(stagePoint.y, 10);
  Vector2 back = child->stageToLocalCoordinates(stagePoint);
  EXPECT_FLOAT_EQ(back.x, 5);
  EXPECT_FLOAT_EQ(back.y, 5);
}

TEST(HitTest, RotatedActorConvertsBothWays) {
  StageFixture f;
  auto actor = std::make_shared<Actor>();
  actor->setBounds(100, 50, 20, 10);
  actor->setRotation(90);  // about its origin at the bottom-left corner
  f.stage->addActor(actor);
  // A quarter turn anticlockwise takes local (10, 0) to (0, 10), which the position moves to (100,
  // 60). The tolerance absorbs the rounding of the sine and cosine.
  Vector2 p = actor->localToStageCoordinates(Vector2(10, 0));
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 60, 1e-4);
  // The turned actor lies to the left of x = 100. Stage (95, 60) turns back to local (10, 5),
  // inside 20 x 10, while (105, 60) becomes (10, -5) and misses.
  EXPECT_EQ(f.stage->hit(95, 60, true), actor.get());
  EXPECT_EQ(f.stage->hit(105, 60, true), nullptr);
}

TEST(HitTest, ClippedGroupHidesChildrenOutsideItsBounds) {
  StageFixture f;
  auto group = std::make_shared<Group>();
  group->setBounds(10, 10, 30, 30);
  auto child = std::make_shared<Actor>();
  child->setBounds(20, 20, 40, 40);  // sticks out to the top right
  group->addActor(child);
  f.stage->addActor(group);
  // The child covers stage 30 to 70 and the group ends at 40. Without clipping a child can be hit
  // outside its parent; with clipping only the shared part from 30 to 40 remains.
  EXPECT_EQ(f.stage->hit(50, 50, true), child.get());
  group->setClip(true);
  EXPECT_EQ(f.stage->hit(50, 50, true), nullptr);
  EXPECT_EQ(f.stage->hit(35, 35, true), child.get());
}

TEST(HitTest, TouchabilityAndVisibility) {
  StageFixture f;
  auto makeChild = [] {
    auto actor = std::make_shared<Actor>();
    actor->setBounds(10, 10, 10, 10);
    return actor;
  };
  auto font = scene_test::boxFont();
  struct Case {
    const char* name;
    std::shared_ptr<Actor> actor;
    bool hitsEmptyArea;  // a point inside it that no child covers
  };
  // Plain actors and groups are hit on their whole area. The layout groups in the last four rows
  // let a touch on empty space through to whatever lies behind them.
  std::vector<Case> cases{
      {"Actor", std::make_shared<Actor>(), true},
      {"Group", std::make_shared<Group>(), true},
      {"Image", std::make_shared<Image>(), true},
      {"Label", std::make_shared<Label>("x", LabelStyle(font, Color::WHITE)), true},
      {"Table", std::make_shared<Table>(), false},
      {"Container", std::make_shared<Container>(), false},
      {"Stack", std::make_shared<Stack>(), false},
      {"HorizontalGroup", std::make_shared<HorizontalGroup>(), false},
  };
  for (auto& c : cases) {
    // Every case uses the same area, so the actor of the previous one has to leave the stage first
    // or it could be hit instead.
    f.stage->getRoot()->clearChildren();
    c.actor->setBounds(0, 0, 100, 50);
    f.stage->addActor(c.actor);
    // The other actors take no children and are themselves the hit at (15, 15) further down.
    if (auto* group = dynamic_cast<Group*>(c.actor.get())) {
      auto child = makeChild();
      group->addActor(child);
      child->setBounds(10, 10, 10, 10);  // a layout may have moved it
      EXPECT_EQ(f.stage->hit(15, 15, true), child.get()) << c.name;
    }
    EXPECT_EQ(f.stage->hit(80, 40, true) == c.actor.get(), c.hitsEmptyArea) << c.name;
    // Untouchable, or invisible: nothing inside is hit.
    c.actor->setTouchable(Touchable::disabled);
    EXPECT_EQ(f.stage->hit(15, 15, true), nullptr) << c.name;
    // Disabling affects only searches that respect touchability, so passing false still finds
    // something. Invisibility, tested next, hides the actor from both kinds of search.
    EXPECT_EQ(f.stage->hit(15, 15, false) != nullptr, true) << c.name;
    c.actor->setTouchable(Touchable::enabled);
    c.actor->setVisible(false);
    EXPECT_EQ(f.stage->hit(15, 15, true), nullptr) << c.name;
    EXPECT_EQ(f.stage->hit(15, 15, false), nullptr) << c.name;
  }
}

TEST(DrawTest, AlphaMultipliesDownTheTreeAndInvisibleActorsAreSkipped) {
  StageFixture f;
  auto probe = std::make_shared<ProbeDrawable>();
  auto outer = std::make_shared<Group>();
  outer->getColor().a = 0.5f;
  auto inner = std::make_shared<Group>();
  inner->getColor().a = 0.5f;
  auto image = std::make_shared<Image>(probe);
  image->setColor(1, 0, 0, 0.8f);
  // Shares the probe with the visible image, so drawing it by mistake would show up as a second
  // call.
  auto hidden = std::make_shared<Image>(probe);
  hidden->setVisible(false);
  inner->addActor(image);
  inner->addActor(hidden);
  outer->addActor(inner);
  f.stage->addActor(outer);
  f.stage->draw();
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_FLOAT_EQ(probe->calls[0].color.r, 1);
  EXPECT_FLOAT_EQ(probe->calls[0].color.g, 0);
  // 0.5 from the outer group, 0.5 from the inner one and 0.8 from the image multiply to 0.2.
  EXPECT_NEAR(probe->calls[0].color.a, 0.2f, 1e-6);
  // One begin and one end for the whole tree: nested groups must not open the batch again.
  EXPECT_EQ(f.batch->beginCount(), 1);
  EXPECT_EQ(f.batch->endCount(), 1);
}

TEST(DrawTest, NonTransformGroupsOffsetChildrenAndTransformGroupsSetTheBatchMatrix) {
  StageFixture f;
  auto probe = std::make_shared<ProbeDrawable>();
  auto plain = std::make_shared<Group>();
  plain->setTransform(false);
  plain->setPosition(30, 20);
  auto image = std::make_shared<Image>(probe);
  image->setBounds(5, 6, 10, 10);
  plain->addActor(image);
  f.stage->addActor(plain);
  f.stage->draw();
  ASSERT_EQ(probe->calls.size(), 1u);
  // Without a transform the group's position is added to the child's while drawing: 30 + 5 = 35
  // and 20 + 6 = 26.
  EXPECT_FLOAT_EQ(probe->calls[0].x, 35);
  EXPECT_FLOAT_EQ(probe->calls[0].y, 26);
  EXPECT_EQ(image->getX(), 5);  // the shift is only for drawing

  probe->calls.clear();
  plain->setTransform(true);
  f.stage->draw();
  ASSERT_EQ(probe->calls.size(), 1u);
  // Now the image is drawn at its own x, and the group's position sits in the matrix instead,
  // which takes (0, 0) to (30, 20). Applying both would shift the image twice.
  EXPECT_FLOAT_EQ(probe->calls[0].x, 5);
  Vector3 origin(0, 0, 0);
  origin.mul(probe->calls[0].transform);
  EXPECT_FLOAT_EQ(origin.x, 30);
  EXPECT_FLOAT_EQ(origin.y, 20);
  // If the group's matrix stayed behind, whatever is drawn next would be displaced.
  EXPECT_EQ(f.batch->getTransformMatrix(), Matrix4());  // restored
}

TEST(DrawTest, AScaledGroupDrawsScaledEvenWithTransformOff) {
  // Layout groups have transform off; drawing must still agree with the
  // hit-testing, which honours the scale.
  StageFixture f;
  auto stack = std::make_shared<Stack>();
  auto probe = std::make_shared<ProbeDrawable>();
  auto image = std::make_shared<Image>(probe);
  stack->add(image);
  stack->setBounds(20, 10, 10, 10);
  stack->setScale(3);
  f.stage->addActor(stack);
  f.stage->draw();
  ASSERT_EQ(probe->calls.size(), 1u);
  // The image's far corner at local 10 lands on 20 + 10 * 3 = 50 in x and 10 + 10 * 3 = 40 in y.
  // The hit point (45, 35) is inside only when the scale counts, since the unscaled stack ends at
  // (30, 20).
  Vector3 corner(10, 10, 0);
  corner.mul(probe->calls[0].transform);
  EXPECT_FLOAT_EQ(corner.x, 50);
  EXPECT_FLOAT_EQ(corner.y, 40);
  EXPECT_EQ(f.stage->hit(45, 35, true), image.get());
}

TEST(DrawTest, ClippingPushesAndPopsAScissorAndCullsNothingVisible) {
  StageFixture f(200, 100);
  auto table = std::make_shared<Table>();
  table->setBounds(10, 20, 50, 30);
  table->pad(2);
  table->setClip(true);
  auto probe = std::make_shared<ProbeDrawable>();
  table->add(std::make_shared<Image>(probe));
  f.stage->addActor(table);
  f.stage->draw();
  // One entry for switching the scissor on and one, without a rectangle, for switching it off
  // again. A missing second entry would leave later drawing clipped.
  ASSERT_EQ(f.scissors.size(), 2u);
  ASSERT_TRUE(f.scissors[0].has_value());
  // Inside the table's padding, in window pixels (y up).
  EXPECT_EQ(*f.scissors[0], Rectangle(12, 22, 46, 26));
  EXPECT_FALSE(f.scissors[1].has_value());
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST(DrawTest, TableBackgroundIsDrawnAtTheTableSizeInItsColour) {
  StageFixture f;
  auto probe = std::make_shared<ProbeDrawable>();
  auto table = std::make_shared<Table>(probe);
  table->setBounds(10, 20, 60, 40);
  table->setColor(0, 1, 0, 0.5f);
  f.stage->addActor(table);
  f.stage->draw();
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_FLOAT_EQ(probe->calls[0].x, 10);
  EXPECT_FLOAT_EQ(probe->calls[0].y, 20);
  EXPECT_FLOAT_EQ(probe->calls[0].width, 60);
  EXPECT_FLOAT_EQ(probe->calls[0].height, 40);
  EXPECT_EQ(probe->calls[0].color, Color(0, 1, 0, 0.5f));
}

TEST(DrawTest, ZOrderDecidesDrawingAndHitOrder) {
  StageFixture f;
  auto a = std::make_shared<Actor>();
  auto b = std::make_shared<Actor>();
  auto c = std::make_shared<Actor>();
  // Later children lie on top, so the order of adding makes c the first hit.
  for (auto& actor : {a, b, c}) {
    actor->setBounds(0, 0, 10, 10);
    f.stage->addActor(actor);
  }
  EXPECT_EQ(f.stage->hit(5, 5, true), c.get());
  a->toFront();
  EXPECT_EQ(f.stage->hit(5, 5, true), a.get());
  EXPECT_EQ(a->getZIndex(), 2);
  // The order is now c, b, a. Moving b to 100 gives c, a, b, and asking for place 2 again returns
  // false because nothing changes.
  c->toBack();
  EXPECT_EQ(c->getZIndex(), 0);
  EXPECT_TRUE(b->setZIndex(100));  // clamped to the last place
  EXPECT_EQ(b->getZIndex(), 2);
  EXPECT_FALSE(b->setZIndex(2));
}

}  // namespace
}  // namespace fw
