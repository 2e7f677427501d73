/*
 * Checks that drawing the rings of the circle bars in one shape pass gives exactly the pixels of
 * drawing them ring by ring. The renderer draws first; its own triangle list is then replayed with
 * one begin and end per ring, and the two read-backs are compared with tolerance 0.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ShapeRenderer.h"
#include "gl/GlTestContext.h"
#include "render/CircleBarsRenderer.h"

namespace velmar::test {
namespace {

// All rings in one shape pass show the same pixels as one pass per ring.
TEST(CircleBarsPixelTest, OnePassMatchesOnePassPerRing) {
  GlTestContext gl(160, 96);
  fw::OrthographicCamera camera;
  camera.setToOrtho(true, 160, 96);
  camera.update();
  CircleBarsRenderer& bars = CircleBarsRenderer::getInstance();
  // getInstance hands out a shared object, so the settings are reset before and after, or they
  // would leak into other tests.
  bars.resetSettings();
  bars.setVerticalScale(1.75f).setThicknessFactor(0.12f).setOutlineWidth(1.0f).setArcDegrees(100).setManaCooldown(false);
  const fw::Vector2 centre(80, 48);

  gl.clear(0.2f, 0.3f, 0.4f, 1);
  bars.draw(camera, centre, 64, 0.5f, 0.3f);
  fw::Pixmap onePass = gl.readPixels();

  gl.clear(0.2f, 0.3f, 0.4f, 1);
  fw::ShapeRenderer shapes;
  shapes.setProjectionMatrix(camera.combined);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const auto& triangles = bars.triangles();
  const auto& starts = bars.ringStarts();
  ASSERT_EQ(starts.size(), 6u);
  for (size_t ring = 0; ring < starts.size(); ++ring) {
    // A ring runs up to the next ring's start; the last, at index 5, has none and ends at
    // triangles.size().
    size_t end = ring + 1 < starts.size() ? starts[ring + 1] : triangles.size();
    shapes.begin(fw::ShapeRenderer::ShapeType::Filled);
    for (size_t i = starts[ring]; i < end; ++i) {
      const auto& t = triangles[i];
      shapes.triangle(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, t.color, t.color, t.color);
    }
    shapes.end();
  }
  glDisable(GL_BLEND);
  fw::Pixmap perRing = gl.readPixels();

  ImageDiff diff = compareImages(onePass, perRing, 0);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0);
  // The arcs are there: the left arc's border left of the tile.
  EXPECT_NE(onePass.getPixel(80 - 38 - 40, 48), perRing.getPixel(0, 0)) << "something was drawn";
  GLboolean blend = GL_TRUE;
  glGetBooleanv(GL_BLEND, &blend);
  EXPECT_FALSE(blend) << "blending is switched off again";
  bars.resetSettings();
  // The context is a local and still alive here, so GL objects can be released.
  CircleBarsRenderer::dispose();
}

}  // namespace
}  // namespace velmar::test
