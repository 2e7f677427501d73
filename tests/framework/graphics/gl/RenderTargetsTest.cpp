/*
 * Checks frame buffers, shapes, nine-patches, viewports, context queries and shader errors against
 * a real GL context. The tests share no state: each creates its own GlTestContext first, because
 * the GL objects that follow need a current context, and as locals they are destroyed before it.
 * The drawing tests set a projection, draw between begin and end, then compare pixels read back.
 * Rows run from the top in window images but from the bottom in a frame buffer's.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "gl/GlTestContext.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/ShaderProgram.h"
#include "framework/graphics/ShapeRenderer.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;
using velmar::test::near;
using velmar::test::rgbaText;

#define EXPECT_PIXEL(actual, expected, tolerance) \
  EXPECT_TRUE(near(actual, expected, tolerance)) << rgbaText(actual) << " expected " << rgbaText(expected)

Matrix4 pixels(float w, float h) {
  Matrix4 m;
  m.setToOrtho2D(0, 0, w, h);
  return m;
}

TEST(FrameBufferTest, ReadBackGivesTheBottomRowFirstAndEndRestoresTheViewport) {
  GlTestContext gl(48, 40);
  // An offset viewport that matches neither the window nor the buffer, so finding it again after
  // end() proves it was restored and not merely reset to the window size.
  glViewport(3, 4, 20, 10);
  FrameBuffer fbo(16, 8);
  fbo.begin();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 16);
  EXPECT_EQ(viewport[3], 8);
  GlContext::clear(0, 0, 0, 0);
  ShapeRenderer shapes;
  shapes.setProjectionMatrix(pixels(16, 8));
  shapes.begin();
  shapes.setColor(Color::RED);
  shapes.rect(0, 0, 16, 2);  // the bottom two rows in a y-up frame
  shapes.end();
  // Must come before end(), while the buffer is the one being read.
  Pixmap image = fbo.readPixels();
  fbo.end();
  EXPECT_EQ(image.getPixel(5, 0), 0xff0000ffu) << "row 0 is the bottom row";
  EXPECT_EQ(image.getPixel(5, 7), 0x00000000u) << "cleared to transparent";
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 3);
  EXPECT_EQ(viewport[2], 20);
  EXPECT_THROW(FrameBuffer(0, 10), std::runtime_error);
}

TEST(ShapeRendererTest, FilledShapesDoNotSwitchBlendingOn) {
  GlTestContext gl(32, 32);
  gl.clear(0, 0, 1, 1);
  GlContext::disableBlending();
  ShapeRenderer shapes;
  shapes.setProjectionMatrix(pixels(32, 32));
  shapes.begin(ShapeRenderer::ShapeType::Filled);
  shapes.setColor(1, 0, 0, 0.5f);
  shapes.rect(0, 0, 16, 32);
  // The triangle fills the area below the diagonal from (16, 0) to (32, 32). Pixel (30, 28) is y
  // 3, below the diagonal's 14 at that column; pixel (18, 4) is y 27, well above its 2.
  shapes.triangle(16, 0, 32, 0, 32, 32);
  shapes.end();
  // Without blending the half-transparent red replaces the blue.
  EXPECT_PIXEL(gl.pixel(4, 10), 0xff000080u, 1);
  EXPECT_PIXEL(gl.pixel(30, 28), 0xff000080u, 1) << "triangle";
  EXPECT_PIXEL(gl.pixel(18, 4), 0x0000ffffu, 0) << "outside the triangle";

  GlContext::enableBlending();
  shapes.begin();
  shapes.setColor(1, 0, 0, 0.5f);
  // Column 16 lies just past the first rectangle, and at row 10 (y 21) it is outside the triangle
  // too, so the background there is still plain blue.
  shapes.rect(16, 0, 1, 32);
  shapes.end();
  GlContext::disableBlending();
  // Half red over blue gives 0x80 in both channels. Alpha is blended by the same factors: 0.5 *
  // 0.5 + 1 * 0.5 = 0.75, or 0xbf.
  EXPECT_PIXEL(gl.pixel(16, 10), 0x800080bfu, 2) << "blended once enabled by the caller";
}

TEST(NinePatchPixelTest, CornersStayAndTheMiddleStretchesAtThreeSizes) {
  GlTestContext gl(96, 96);
  // 12 x 12: 4-pixel red corners, green edges, a blue middle.
  Pixmap p(12, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
      // A pixel in both edge bands is a corner, in one band an edge, and in neither the middle.
      p.drawPixel(x, y, edgeX && edgeY ? 0xff0000ffu : (edgeX || edgeY ? 0x00ff00ffu : 0x0000ffffu));
    }
  }
  auto texture = std::make_shared<Texture>(p);
  NinePatch patch(texture, 4, 4, 4, 4);
  SpriteBatch batch;
  batch.setProjectionMatrix(pixels(96, 96));
  struct Size {
    int w, h;
  };
  // The first size equals the source image, so nothing stretches; the other two stretch width and
  // height by different amounts.
  for (Size s : {Size{12, 12}, Size{40, 20}, Size{90, 60}}) {
    gl.clear(0, 0, 0, 1);
    batch.begin();
    patch.draw(batch, 0, 0, static_cast<float>(s.w), static_cast<float>(s.h));
    batch.end();
    Pixmap shot = gl.readPixels();
    // The patch sits on the window's bottom edge, so its last row is 95 and a 20-high patch begins
    // at row 76.
    int top = 96 - s.h;  // image row of the patch's top edge
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    EXPECT_PIXEL(shot.getPixel(0, top), 0xff0000ffu, 0);
    EXPECT_PIXEL(shot.getPixel(3, top + 3), 0xff0000ffu, 0);
    EXPECT_PIXEL(shot.getPixel(4, top + 4), 0x0000ffffu, 0) << "the middle starts right after the corner";
    EXPECT_PIXEL(shot.getPixel(s.w - 1, 95), 0xff0000ffu, 0);
    // The fifth pixel in from the right and bottom is the last one of the middle, which pins the
    // far corners at 4 pixels as well.
    EXPECT_PIXEL(shot.getPixel(s.w - 5, 95 - 4), 0x0000ffffu, 0);
    EXPECT_PIXEL(shot.getPixel(s.w / 2, top), 0x00ff00ffu, 0) << "top edge";
    EXPECT_PIXEL(shot.getPixel(s.w, 95), 0x000000ffu, 0) << "nothing beyond the width";
  }
}

TEST(ViewportPixelTest, ApplySetsTheGlViewportToTheScreenRectangle) {
  GlTestContext gl(80, 40);
  gl.clear(0, 0, 0, 1);
  // A square world in a wide window: fit leaves bars left and right.
  ScalingViewport viewport(Scaling::fit, 100, 100);
  viewport.update(80, 40, true);
  EXPECT_EQ(viewport.getScreenX(), 20);
  EXPECT_EQ(viewport.getScreenWidth(), 40);
  viewport.apply(true);
  ShapeRenderer shapes;
  shapes.setProjectionMatrix(viewport.getCamera()->combined);
  shapes.begin();
  shapes.setColor(Color::GREEN);
  shapes.rect(0, 0, 100, 100);
  shapes.end();
  EXPECT_PIXEL(gl.pixel(19, 20), 0x000000ffu, 0);
  EXPECT_PIXEL(gl.pixel(20, 20), 0x00ff00ffu, 0);
  EXPECT_PIXEL(gl.pixel(59, 20), 0x00ff00ffu, 0);
  EXPECT_PIXEL(gl.pixel(60, 20), 0x000000ffu, 0);
}

TEST(GlContextTest, LimitsAndStrings) {
  GlTestContext gl;
  EXPECT_GE(GlContext::maxTextureSize(), 2048);
  // Requires Mesa's software rasteriser, so the test fails on a hardware driver.
  EXPECT_NE(GlContext::renderer().find("llvmpipe"), std::string::npos) << GlContext::renderer();
  EXPECT_NE(GlContext::version().find("OpenGL ES"), std::string::npos) << GlContext::version();
  EXPECT_TRUE(GlContext::isCurrent());
  // GL's initial value is 4, so reading back 1 shows that the call reached the driver.
  GlContext::setUnpackAlignment(1);
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 1);
}


TEST(ShaderProgramTest, CompileAndLinkFailuresThrowWithTheDriverLog) {
  GlTestContext gl(8, 8);
  const std::string vertex = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n";
  const std::string fragment = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
  // The valid pair goes first, so the later failures can be put down to the one stage that was
  // replaced.
  EXPECT_NO_THROW(ShaderProgram(vertex, fragment));
  try {
    ShaderProgram broken(vertex, "void main() { this is not glsl }\n");
    FAIL() << "a broken fragment shader compiled";
  } catch (const ShaderError& e) {
    // rfind with position 0 can match just at the start, which makes this a prefix test; the
    // driver's log after the prefix varies.
    EXPECT_EQ(std::string(e.what()).rfind("shader does not compile: ", 0), 0u) << e.what();
  }
  // Each stage compiles on its own; the varying the fragment reads is never written.
  const std::string needsVarying =
      "precision mediump float;\nvarying vec4 v_missing;\nuniform float u;\n"
      "void main() { gl_FragColor = v_missing * u; }\n";
  try {
    // The fragment shader really uses the varying, since a declared but unused one need not stop
    // the program from linking.
    ShaderProgram unlinked(vertex, needsVarying);
    FAIL() << "a program reading an unwritten varying linked";
  } catch (const ShaderError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("shader program does not link: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace fw
