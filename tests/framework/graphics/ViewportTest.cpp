/*
 * Checks how a world is fitted into a window and how clipping areas are kept. Updating a viewport
 * with the window size sets its screen rectangle and camera, and points or areas can then be
 * mapped between world and window. The scissor stack narrows nested areas to their overlap and
 * reports the current one, or null for none, through a callback that the test logs.
 */
#include <gtest/gtest.h>

#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/ScissorStack.h"
#include "framework/graphics/ScreenViewport.h"

namespace fw {
namespace {

TEST(ScalingViewportTest, ScreenRectangleFollowsTheScaling) {
  struct Case {
    Scaling scaling;
    int x, y, width, height;
  };
  // A 400 x 300 world in an 800 x 400 window.
  for (Case c : {Case{Scaling::none, 200, 50, 400, 300}, Case{Scaling::fit, 133, 0, 533, 400},
                 Case{Scaling::fill, 0, -100, 800, 600}, Case{Scaling::stretch, 0, 0, 800, 400}}) {
    // Fit takes the smaller ratio, 400 / 300, giving 533 x 400 with (800 - 533) / 2 = 133 at the
    // left. Fill takes the larger, 2, giving 800 x 600, so y is (400 - 600) / 2 = -100.
    ScalingViewport viewport(c.scaling, 400, 300);
    viewport.update(800, 400, true);
    EXPECT_EQ(viewport.getScreenX(), c.x) << static_cast<int>(c.scaling);
    EXPECT_EQ(viewport.getScreenY(), c.y);
    EXPECT_EQ(viewport.getScreenWidth(), c.width);
    EXPECT_EQ(viewport.getScreenHeight(), c.height);
    EXPECT_FLOAT_EQ(viewport.getWorldWidth(), 400);
    EXPECT_FLOAT_EQ(viewport.getCamera()->position.x, 200) << "centred";
  }
}

TEST(ScalingViewportTest, UpdateWithoutCentringKeepsTheCameraWhereItWas) {
  ScalingViewport viewport(Scaling::none, 640, 480);
  viewport.getCamera()->setToOrtho(true, 640, 480);
  // setToOrtho centres the camera, so the position must be set after it.
  viewport.getCamera()->position.set(1000, 2000, 0);
  viewport.update(640, 480, false);
  EXPECT_FLOAT_EQ(viewport.getCamera()->position.x, 1000);
  EXPECT_FLOAT_EQ(viewport.getCamera()->viewportWidth, 640);
}

TEST(ScreenViewportTest, WorldSizeIsTheWindowTimesUnitsPerPixel) {
  ScreenViewport viewport;
  viewport.setUnitsPerPixel(1.6f);
  viewport.update(800, 450, true);
  EXPECT_FLOAT_EQ(viewport.getWorldWidth(), 1280);
  EXPECT_FLOAT_EQ(viewport.getWorldHeight(), 720);
  EXPECT_EQ(viewport.getScreenWidth(), 800);
  // The window's top-left corner is the world's top-left (y-up world).
  Vector2 world = viewport.unproject({0, 0});
  EXPECT_NEAR(world.x, 0, 1e-3);
  EXPECT_NEAR(world.y, 720, 1e-3);
  // The centre of the 1280 x 720 world maps to the centre of the 800 x 450 window.
  Vector2 screen = viewport.toScreenCoordinates({640, 360}, Matrix4());
  EXPECT_NEAR(screen.x, 400, 1e-3);
  EXPECT_NEAR(screen.y, 225, 1e-3);
}

TEST(ScissorStackTest, NestedScissorsIntersectAndPopRestores) {
  std::vector<std::optional<Rectangle>> applied;
  // The rectangle is copied out of the pointer, so later changes to the stack cannot alter the
  // log.
  ScissorStack stack([&](const Rectangle* r) { applied.push_back(r ? std::optional<Rectangle>(*r) : std::nullopt); });
  ASSERT_TRUE(stack.pushScissors(Rectangle(10, 10, 100, 100)));
  ASSERT_TRUE(stack.pushScissors(Rectangle(50.4f, 60.6f, 200, 20)));
  // Edges round to 50 and 61. The outer area ends at x 110, which cuts the width from 200 to 60,
  // while the height of 20 fits.
  EXPECT_EQ(*stack.peekScissors(), Rectangle(50, 61, 60, 20));
  // Disjoint: refused, the stack unchanged.
  EXPECT_FALSE(stack.pushScissors(Rectangle(500, 500, 10, 10)));
  // A refused push adds no level, so it needs no matching pop.
  EXPECT_EQ(stack.depth(), 2u);
  stack.popScissors();
  EXPECT_EQ(*applied.back(), Rectangle(10, 10, 100, 100));
  stack.popScissors();
  EXPECT_FALSE(applied.back().has_value());
  stack.popScissors();  // an extra pop is harmless
  EXPECT_EQ(stack.depth(), 0u);
}

TEST(ScissorStackTest, CalculateScissorsMapsTheAreaThroughCameraAndTransform) {
  ScreenViewport viewport;
  viewport.update(200, 100, true);
  Matrix4 transform;
  transform.setToTranslation(10, 5, 0);
  Rectangle r = viewport.calculateScissors(transform, Rectangle(0, 0, 50, 20));
  EXPECT_NEAR(r.x, 10, 1e-3);
  EXPECT_NEAR(r.y, 5, 1e-3);
  EXPECT_NEAR(r.width, 50, 1e-3);
  EXPECT_NEAR(r.height, 20, 1e-3);
}

}  // namespace
}  // namespace fw
