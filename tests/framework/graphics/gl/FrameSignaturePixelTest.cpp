/*
 * Draws through SpriteBatch, ShapeRenderer and GlContext while a running application signs what
 * they do, and compares both the pixels and the signature that endFrame returns. Passing false to
 * beginFrame signs the frame while leaving the window's pixels alone; passing true lets the
 * drawing through. The first test checks pixels in the window and in a frame buffer. The second
 * signs one scene repeatedly, altering it between calls, and expects the signature to follow each
 * alteration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gl/GlTestContext.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScissorStack.h"
#include "framework/graphics/ShapeRenderer.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/Viewport.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;
using velmar::test::near;
using velmar::test::rgbaText;

// The macro ends in an open stream expression, so a caller can append its own message with another
// <<.
#define EXPECT_PIXEL(actual, expected) \
  EXPECT_TRUE(near(actual, expected, 2)) << rgbaText(actual) << " expected " << rgbaText(expected)

// Colours are packed as RGBA with red in the top byte and alpha in the lowest, so 0x0000FFFF is
// opaque blue.
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;

Matrix4 pixels(float w, float h) {
  Matrix4 m;
  m.setToOrtho2D(0, 0, w, h);
  return m;
}

std::unique_ptr<Texture> solid(uint32_t rgba) {
  Pixmap pixmap(2, 2);
  pixmap.setColor(Color::fromRgba8888(rgba));
  pixmap.fill();
  return std::make_unique<Texture>(pixmap);
}

// A window's frame through the real renderers, with an application running
// so that they sign what they draw.
class FrameSignaturePixelTest : public ::testing::Test {
 protected:
  FrameSignaturePixelTest() : app_(listener_) {}
  FrameSignature& signature() { return app_.frameSignature(); }

  // Declared before app_ because members are constructed in declaration order and app_ takes the
  // listener in its constructor; destruction runs the other way, so the listener also outlives the
  // application.
  NullApplicationListener listener_;
  HeadlessApplication app_;
};

TEST_F(FrameSignaturePixelTest, AProbedFrameLeavesTheWindowAsItWasButFillsItsFrameBuffers) {
  GlTestContext gl(32, 32);
  // The window starts blue and the probed frame uses red and green, so a single draw or clear that
  // got through would show.
  gl.clear(0, 0, 1, 1);
  auto green = solid(kGreen);
  SpriteBatch batch;
  ShapeRenderer shapes;

  signature().beginFrame(false);
  GlContext::clear(1, 0, 0, 1);
  batch.setProjectionMatrix(pixels(32, 32));
  batch.begin();
  batch.draw(*green, 0, 0, 16, 16);
  batch.end();
  shapes.setProjectionMatrix(pixels(32, 32));
  shapes.begin();
  shapes.setColor(Color::RED);
  shapes.rect(16, 16, 16, 16);
  shapes.end();

  FrameBuffer target(8, 8);
  target.begin();
  GlContext::clear(1, 0, 0, 1);
  // With an 8 x 8 projection the 4-wide quad covers the left half of the buffer: column 1 reads
  // green and column 6 keeps the red clear.
  batch.setProjectionMatrix(pixels(8, 8));
  batch.begin();
  batch.draw(*green, 0, 0, 4, 8);
  batch.end();
  // Read while the buffer is still bound, since end() hands drawing back to the window.
  Pixmap drawnInside = target.readPixels();
  target.end();
  EXPECT_TRUE(signature().endFrame());

  // Window pixels count rows from the top while the projection is y-up. Row 28 is y 3, inside the
  // sprite at 0..16; row 4 is y 27, inside the rectangle at 16..32. Both would have changed had
  // the frame been submitted.
  EXPECT_PIXEL(gl.pixel(4, 28), kBlue);
  EXPECT_PIXEL(gl.pixel(28, 4), kBlue);
  EXPECT_PIXEL(drawnInside.getPixel(1, 4), kGreen);
  EXPECT_PIXEL(drawnInside.getPixel(6, 4), kRed);

  // The same frame submitted reaches the window.
  signature().beginFrame(true);
  // The batch still holds the 8 x 8 projection from the buffer pass, under which a 16-unit quad
  // would be twice as wide as the window.
  batch.setProjectionMatrix(pixels(32, 32));
  batch.begin();
  batch.draw(*green, 0, 0, 16, 16);
  batch.end();
  signature().endFrame();
  EXPECT_PIXEL(gl.pixel(4, 28), kGreen);
}

// A small scene, each of whose settings changes what is on screen.
struct Scene {
  // Only the red byte is used when the scene is signed: kBlue clears to (0, 0, 1) and kRed to (1,
  // 0, 1).
  uint32_t clearColour = kBlue;
  Color tint = Color::WHITE;
  BlendMode blend = BlendMode::Normal;
  bool blending = true;
  float x = 2;
  std::optional<Rectangle> scissor;
  int viewportWidth = 32;
  bool shape = false;
};

TEST_F(FrameSignaturePixelTest, WhatChangesThePixelsChangesTheSignature) {
  GlTestContext gl(32, 32);
  SpriteBatch batch;
  ShapeRenderer shapes;
  std::unique_ptr<Texture> texture = solid(kGreen);
  Viewport viewport(std::make_shared<OrthographicCamera>());

  // Captures by reference, so a later call sees the texture that the pointer holds at that moment.
  // Batch settings survive from one call to the next, which is why tint, blend mode and blending
  // are set on each call rather than just when they differ.
  auto sign = [&](const Scene& scene) {
    signature().beginFrame(false);
    viewport.setScreenBounds(0, 0, scene.viewportWidth, 32);
    viewport.apply();
    GlContext::clear(static_cast<float>(scene.clearColour >> 24) / 255, 0, 1, 1);
    ScissorStack scissors;
    if (scene.scissor) scissors.pushScissors(*scene.scissor);
    batch.setProjectionMatrix(pixels(32, 32));
    batch.setColor(scene.tint);
    batch.setBlendMode(scene.blend);
    scene.blending ? batch.enableBlending() : batch.disableBlending();
    batch.begin();
    batch.draw(*texture, scene.x, 2, 8, 8);
    batch.end();
    if (scene.shape) {
      shapes.setProjectionMatrix(pixels(32, 32));
      shapes.begin();
      shapes.rect(0, 0, 4, 4);
      shapes.end();
    }
    // Popped under the same condition as the push, to keep the stack balanced and the clip from
    // reaching the next signed scene.
    if (scene.scissor) scissors.popScissors();
    return signature().endFrame();
  };

  const Scene base;
  const std::optional<uint64_t> baseSignature = sign(base);
  // Two empty optionals compare equal, so without this check the repeat below could pass with no
  // signature at all.
  ASSERT_TRUE(baseSignature);
  EXPECT_EQ(sign(base), baseSignature) << "the same scene again";

  struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
  };
  const Change changes[] = {
      {"clear colour", [](Scene& s) { s.clearColour = kRed; }},
      {"tint", [](Scene& s) { s.tint = Color::RED; }},
      {"blend mode", [](Scene& s) { s.blend = BlendMode::Additive; }},
      {"blending off", [](Scene& s) { s.blending = false; }},
      {"position", [](Scene& s) { s.x = 3; }},
      {"scissor", [](Scene& s) { s.scissor = Rectangle(0, 0, 16, 16); }},
      {"viewport", [](Scene& s) { s.viewportWidth = 16; }},
      {"a shape", [](Scene& s) { s.shape = true; }},
  };
  for (const Change& change : changes) {
    // Starts from the defaults each time, so exactly one setting differs from the base scene.
    Scene scene;
    change.apply(scene);
    EXPECT_NE(sign(scene), baseSignature) << change.name;
  }

  // The texture's content, with every draw call the same.
  Pixmap red(2, 2);
  red.setColor(Color::RED);
  red.fill();
  texture->draw(red, 0, 0);
  const std::optional<uint64_t> afterUpload = sign(base);
  EXPECT_NE(afterUpload, baseSignature) << "the texture drawn into";
  // Compared with the signature taken after the upload, not with the base one, so the filter is
  // the sole difference.
  texture->setFilter(TextureFilter::Linear, TextureFilter::Linear);
  EXPECT_NE(sign(base), afterUpload) << "the texture's filter";

  // A texture made again, which GL may give the freed one's name.
  const std::optional<uint64_t> before = sign(base);
  // Freed before the replacement is created, so that GL is able to hand out the same name again.
  // Creating the new texture first would keep both alive and force different names.
  texture.reset();
  texture = solid(kRed);
  EXPECT_NE(sign(base), before) << "a new texture under the old name";
}

}  // namespace
}  // namespace fw
