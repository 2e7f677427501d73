/*
 * Checks the maths that drawing rests on with small hand-computed cases. Points go through
 * matrices, affine transforms and an orthographic camera and are compared with the expected place,
 * or sent back through the inverse. The rest samples easing curves and picks animation frames by
 * time. The tests share no state, only the transform helper, which treats a 2D point as a 3D one
 * with z 0.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Affine2.h"
#include "framework/graphics/Animation.h"
#include "framework/graphics/Interpolation.h"
#include "framework/graphics/Matrix4.h"
#include "framework/graphics/OrthographicCamera.h"

namespace fw {
namespace {

Vector3 transform(const Matrix4& m, float x, float y) {
  Vector3 p(x, y, 0);
  p.mul(m);
  return p;
}

TEST(Matrix4Test, TranslateAndScalePostMultiplySoAMirrorAboutAnAnchorKeepsTheAnchor) {
  Matrix4 base;
  base.setToTranslation(100, 50, 0);
  const float ax = 10, ay = 20;
  Matrix4 mirror(base);
  // Post-multiplied steps reach a point last to first. The anchor (10, 20) moves to (0, 0), the
  // flip leaves it there, it returns to (10, 20), and base carries it to (110, 70).
  mirror.translate(ax, ay, 0).scale(1, -1, 1).translate(-ax, -ay, 0);

  Vector3 anchor = transform(mirror, ax, ay);
  EXPECT_FLOAT_EQ(anchor.x, 110);
  EXPECT_FLOAT_EQ(anchor.y, 70);
  // A point 5 below the anchor ends up 5 above it, still inside the base frame.
  Vector3 below = transform(mirror, ax + 3, ay + 5);
  // (13, 25) becomes (3, 5), flips to (3, -5), returns as (13, 15) and ends at (113, 65) after
  // base.
  EXPECT_FLOAT_EQ(below.x, 113);
  EXPECT_FLOAT_EQ(below.y, 65);
}

TEST(Matrix4Test, InverseUndoesAGeneralTransform) {
  Matrix4 m;
  m.setToOrtho2D(-3, 7, 640, 480).translate(12, -4, 0).rotateZ(33).scale(2, 0.5f, 1);
  Matrix4 inverse(m);
  ASSERT_TRUE(inverse.inv());
  Matrix4 product = m * inverse;
  // A default Matrix4 is the identity, so the product is compared with it entry by entry, with a
  // tolerance for rounding.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.val[i], Matrix4().val[i], 1e-5) << i;

  Matrix4 singular;
  // A zero x scale makes the determinant 0, so no inverse exists. inv must then return false and
  // leave the matrix as it was.
  singular.setToScaling(0, 1, 1);
  Matrix4 before = singular;
  EXPECT_FALSE(singular.inv());
  EXPECT_EQ(singular, before);
}

TEST(Matrix4Test, Ortho2DMapsTheRectangleOntoClipSpace) {
  Matrix4 m;
  m.setToOrtho2D(0, 0, 200, 100);
  Vector3 lowerLeft(0, 0, 0), upperRight(200, 100, 0);
  lowerLeft.prj(m);
  upperRight.prj(m);
  EXPECT_FLOAT_EQ(lowerLeft.x, -1);
  EXPECT_FLOAT_EQ(lowerLeft.y, -1);
  EXPECT_FLOAT_EQ(upperRight.x, 1);
  EXPECT_FLOAT_EQ(upperRight.y, 1);
}

TEST(Affine2Test, MatchesTheMatrixForm) {
  Affine2 a;
  // (1, 1) scales to (2, 3), turns to (-3, 2) and moves by (5, 6) to (2, 8).
  a.setToTrnRotScl(5, 6, 90, 2, 3);
  Vector2 p = a.apply({1, 1});
  // Scale (2, 3), turn 90 degrees counter-clockwise, then move.
  EXPECT_NEAR(p.x, 5 - 3, 1e-5);
  EXPECT_NEAR(p.y, 6 + 2, 1e-5);
  Matrix4 m;
  m.set(a);
  Vector3 q = transform(m, 1, 1);
  EXPECT_NEAR(q.x, p.x, 1e-5);
  EXPECT_NEAR(q.y, p.y, 1e-5);
  Affine2 inverse = a;
  ASSERT_TRUE(inverse.inv());
  Vector2 back = inverse.apply(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(OrthographicCameraTest, YDownCameraPutsTheOriginAtTheTopLeftOfTheWindow) {
  OrthographicCamera camera;
  camera.setToOrtho(true, 800, 600);
  // World (0, 0) is the window's top-left: project gives y-up window pixels.
  Vector3 origin(0, 0, 0);
  camera.project(origin, 0, 0, 800, 600);
  EXPECT_NEAR(origin.x, 0, 1e-3);
  EXPECT_NEAR(origin.y, 600, 1e-3);
  Vector3 tile(64, 128, 0);
  camera.project(tile, 0, 0, 800, 600);
  EXPECT_NEAR(tile.y, 600 - 128, 1e-3);

  // Unproject takes y-down window pixels and is the inverse.
  Vector3 touch(64, 128, 0);
  camera.unproject(touch, 0, 0, 800, 600, 600);
  EXPECT_NEAR(touch.x, 64, 1e-3);
  EXPECT_NEAR(touch.y, 128, 1e-3);
}

TEST(OrthographicCameraTest, ZoomAndTranslateMoveTheView) {
  OrthographicCamera camera;
  camera.setToOrtho(false, 100, 100);
  camera.zoom = 2;
  camera.translate(50, 0);
  camera.update();
  // Centre now at (100, 50), view 200 wide: window x 0 is world x 0.
  Vector3 left(0, 50, 0);
  camera.unproject(left, 0, 0, 100, 100, 100);
  EXPECT_NEAR(left.x, 0, 1e-3);
  EXPECT_NEAR(left.y, 50, 1e-3);
  // Through a viewport rectangle offset in the window.
  Vector3 centre(100, 50, 0);
  // The world point is the centre of the view, so it lands mid-rectangle: 20 + 50 and 10 + 50.
  camera.project(centre, 20, 10, 100, 100);
  EXPECT_NEAR(centre.x, 70, 1e-3);
  EXPECT_NEAR(centre.y, 60, 1e-3);
}

TEST(InterpolationTest, SmoothAndLinear) {
  EXPECT_FLOAT_EQ(Interpolation::smooth.apply(0), 0);
  // The curve is 3t² - 2t³, so a quarter of the way gives 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Interpolation::smooth.apply(0.25f), 3 * 0.0625f - 2 * 0.015625f);
  EXPECT_FLOAT_EQ(Interpolation::smooth.apply(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Interpolation::smooth.apply(1), 1);
  EXPECT_FLOAT_EQ(Interpolation::linear.apply(10, 20, 0.3f), 13);
}

TEST(AnimationTest, LoopModeWrapsAndNormalModeStopsAtTheLastFrame) {
  Animation<int> loop(0.15f, {10, 11, 12, 13}, Animation<int>::PlayMode::Loop);
  struct Case {
    float time;
    int frame;
  };
  // Four frames of 0.15 make a cycle of 0.6. Time 0.61 wraps to the first frame, and 100 / 0.15 is
  // 666 whole frames, where 666 % 4 = 2 picks 12.
  for (Case c : {Case{0, 10}, Case{0.149f, 10}, Case{0.15f, 11}, Case{0.59f, 13}, Case{0.61f, 10}, Case{100.0f, 12}}) {
    EXPECT_EQ(loop.getKeyFrame(c.time), c.frame) << c.time;
  }
  Animation<int> once(0.5f, {1, 2, 3});
  EXPECT_EQ(once.getKeyFrame(0.7f), 2);
  EXPECT_EQ(once.getKeyFrame(99), 3);
  // Three frames of 0.5 last 1.5, and reaching the exact end already counts as finished.
  EXPECT_TRUE(once.isAnimationFinished(1.5f));
  EXPECT_FALSE(once.isAnimationFinished(1.4f));
  // Negative or NaN times show the first frame rather than indexing wildly.
  EXPECT_EQ(loop.getKeyFrame(-3), 10);
  EXPECT_EQ(loop.getKeyFrame(std::nanf("")), 10);
  EXPECT_THROW(Animation<int>(0.1f, {}), std::invalid_argument);
}

}  // namespace
}  // namespace fw
