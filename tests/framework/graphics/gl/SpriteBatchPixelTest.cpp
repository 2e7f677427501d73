#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;
using velmar::test::near;
using velmar::test::rgbaText;

// A 64 x 64 window; the batch draws in window pixels, y up.
class SpriteBatchPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl.clear(0, 0, 0, 1);
    Matrix4 projection;
    projection.setToOrtho2D(0, 0, 64, 64);
    batch.setProjectionMatrix(projection);
  }

  // Two texels: the top row red, the bottom row blue (a 1 x 2 texture).
  std::shared_ptr<Texture> redOverBlue() {
    Pixmap p(1, 2);
    p.drawPixel(0, 0, 0xff0000ff);
    p.drawPixel(0, 1, 0x0000ffff);
    return std::make_shared<Texture>(p);
  }
  std::shared_ptr<Texture> solid(uint32_t rgba) {
    Pixmap p(2, 2);
    p.setColor(Color::fromRgba8888(rgba));
    p.fill();
    return std::make_shared<Texture>(p);
  }

  // Window pixel with y measured from the bottom, as the batch draws.
  uint32_t at(int x, int y) { return gl.pixel(x, 63 - y); }

  GlTestContext gl{64, 64};
  SpriteBatch batch;
};

#define EXPECT_PIXEL(actual, expected, tolerance) \
  EXPECT_TRUE(near(actual, expected, tolerance)) << rgbaText(actual) << " expected " << rgbaText(expected)

TEST_F(SpriteBatchPixelTest, TexturedQuadShowsTheTopOfTheImageAtTheTop) {
  auto texture = redOverBlue();
  batch.begin();
  batch.draw(TextureRegion(texture), 8, 8, 16, 32);
  batch.end();
  EXPECT_PIXEL(at(15, 35), 0xff0000ffu, 0);
  EXPECT_PIXEL(at(15, 12), 0x0000ffffu, 0);
  EXPECT_PIXEL(at(30, 30), 0x000000ffu, 0);
  EXPECT_EQ(batch.getStats().drawCalls, 1);
}

// Red over blue stretched to 16 x 32: nearest keeps two blocks, linear
// blends where they meet; clamp-to-edge keeps the blue of the bottom texel
// out of the top edge (repeat would blend it back in there).
TEST_F(SpriteBatchPixelTest, FiltersAndClampToEdge) {
  auto texture = redOverBlue();
  batch.begin();
  batch.draw(TextureRegion(texture), 8, 8, 16, 32);
  batch.end();
  EXPECT_PIXEL(at(15, 24), 0xff0000ffu, 0) << "nearest is the default";
  EXPECT_PIXEL(at(15, 23), 0x0000ffffu, 0);

  texture->setFilter(TextureFilter::Linear, TextureFilter::Linear);
  gl.clear(0, 0, 0, 1);
  batch.begin();
  batch.draw(TextureRegion(texture), 8, 8, 16, 32);
  batch.end();
  EXPECT_PIXEL(at(15, 24), 0x880077ffu, 12) << "linear blends the two texels";
  EXPECT_PIXEL(at(15, 39), 0xff0000ffu, 2) << "clamped at the top edge";
  EXPECT_PIXEL(at(15, 8), 0x0000ffffu, 2) << "clamped at the bottom edge";

  texture->setWrap(TextureWrap::Repeat, TextureWrap::Repeat);
  gl.clear(0, 0, 0, 1);
  batch.begin();
  batch.draw(TextureRegion(texture), 8, 8, 16, 32);
  batch.end();
  uint32_t top = at(15, 39);
  EXPECT_GT(top & 0xff00, 0x4000u) << "repeat brings blue into the top edge: " << rgbaText(top);
}

TEST_F(SpriteBatchPixelTest, NegativeHeightFlipsVertically) {
  auto texture = redOverBlue();
  batch.begin();
  batch.draw(TextureRegion(texture), 8, 40, 16, -32);  // covers y 8..40, flipped
  batch.end();
  EXPECT_PIXEL(at(15, 35), 0x0000ffffu, 0);
  EXPECT_PIXEL(at(15, 12), 0xff0000ffu, 0);
}

TEST_F(SpriteBatchPixelTest, TintMultipliesColourAndAlpha) {
  auto white = solid(0xffffffff);
  gl.clear(0, 0, 1, 1);
  batch.begin();
  batch.setColor(1, 1, 0, 0.5f);
  batch.draw(*white, 0, 0, 32, 64);
  batch.end();
  // Yellow at half alpha over blue.
  EXPECT_PIXEL(at(10, 10), 0x808080bfu, 2);  // alpha blends too: 0.5 + 0.5 * 0.5
  EXPECT_PIXEL(at(50, 10), 0x0000ffffu, 0);
}

TEST_F(SpriteBatchPixelTest, BlendModesAgainstAKnownBackground) {
  struct Case {
    BlendMode mode;
    uint32_t expected;
  };
  // Background (0.5, 0.5, 0.5); source (1, 0.5, 0) at alpha 0.5.
  for (Case c : {Case{BlendMode::Normal, 0xbf8040bfu}, Case{BlendMode::Additive, 0xffbf80ffu},
                 Case{BlendMode::Multiply, 0x80400080u}}) {
    gl.clear(0.5f, 0.5f, 0.5f, 1);
    auto source = solid(0xff800080);
    batch.begin();
    batch.setBlendMode(c.mode);
    batch.draw(*source, 0, 0, 64, 64);
    batch.end();
    batch.setBlendMode(BlendMode::Normal);
    EXPECT_PIXEL(at(32, 32), c.expected, 3) << static_cast<int>(c.mode);
  }
}

TEST_F(SpriteBatchPixelTest, RotatedDrawTurnsCounterClockwise) {
  auto texture = redOverBlue();
  batch.begin();
  // A 32 x 16 quad centred at (32, 32), turned 90 degrees: now 16 wide and
  // 32 tall, its former top (red) on the left.
  batch.draw(TextureRegion(texture), 16, 24, 16, 8, 32, 16, 1, 1, 90);
  batch.end();
  EXPECT_PIXEL(at(28, 32), 0xff0000ffu, 0);
  EXPECT_PIXEL(at(36, 32), 0x0000ffffu, 0);
  EXPECT_PIXEL(at(32, 45), 0x0000ffffu, 0) << "32 tall";
  EXPECT_PIXEL(at(20, 32), 0x000000ffu, 0) << "16 wide";
}

TEST_F(SpriteBatchPixelTest, YDownCameraWithNegativeHeightShowsSpritesUpright) {
  OrthographicCamera camera;
  camera.setToOrtho(true, 64, 64);
  batch.setProjectionMatrix(camera.combined);
  auto texture = redOverBlue();
  batch.begin();
  // The world rule: a sprite of height h at (x, y + h) with height -h.
  batch.draw(TextureRegion(texture), 0, 0 + 32, 16, -32);
  batch.end();
  // World y 0..32 is the window's top half; red must be at the top.
  EXPECT_PIXEL(gl.pixel(8, 4), 0xff0000ffu, 0);
  EXPECT_PIXEL(gl.pixel(8, 28), 0x0000ffffu, 0);
  EXPECT_PIXEL(gl.pixel(8, 40), 0x000000ffu, 0);
}

TEST_F(SpriteBatchPixelTest, CountsDrawCallsAndBindsPerTextureChange) {
  auto a = solid(0xff0000ff), b = solid(0x00ff00ff);
  batch.begin();
  for (int i = 0; i < 10; ++i) batch.draw(*a, static_cast<float>(i), 0, 1, 1);
  batch.draw(*b, 0, 10, 1, 1);
  batch.draw(*a, 0, 20, 1, 1);
  batch.end();
  EXPECT_EQ(batch.getStats().drawCalls, 3);
  EXPECT_EQ(batch.getStats().textureBinds, 3);
  EXPECT_EQ(batch.getStats().sprites, 12);
  EXPECT_PIXEL(at(0, 20), 0xff0000ffu, 0);
  EXPECT_PIXEL(at(0, 10), 0x00ff00ffu, 0);
}

// The largest batch 16-bit indices allow: a full run of one texture is one
// draw call, and its last quad lands where it was put (indices that wrapped
// would draw it over the first ones).
TEST_F(SpriteBatchPixelTest, AFullBatchOfOneTextureIsOneDrawCall) {
  SpriteBatch large(SpriteBatch::kMaxSprites);
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 64, 64);
  large.setProjectionMatrix(projection);
  auto red = solid(0xff0000ffu);
  large.begin();
  for (int i = 0; i < SpriteBatch::kMaxSprites - 1; ++i) large.draw(*red, 0, 0, 1, 1);
  large.draw(*red, 40, 40, 8, 8);
  large.end();
  EXPECT_EQ(large.getStats().drawCalls, 1);
  EXPECT_PIXEL(at(44, 44), 0xff0000ffu, 0);
  EXPECT_PIXEL(at(20, 20), 0x000000ffu, 0);
  EXPECT_THROW(SpriteBatch(SpriteBatch::kMaxSprites + 1), std::invalid_argument);
}

TEST_F(SpriteBatchPixelTest, ReuploadedPixmapIsShownAndDisposedTexturesDrawNothing) {
  Pixmap p(2, 2);
  p.setColor(Color::RED);
  p.fill();
  auto texture = std::make_shared<Texture>(p);
  p.setColor(Color::GREEN);
  p.fill();
  texture->reload(p);
  batch.begin();
  batch.draw(*texture, 0, 0, 32, 32);
  batch.end();
  EXPECT_PIXEL(at(10, 10), 0x00ff00ffu, 0);
  texture->dispose();
  texture->dispose();
  gl.clear(0, 0, 0, 1);
  batch.begin();
  batch.draw(*texture, 0, 0, 32, 32);
  batch.end();
  EXPECT_PIXEL(at(10, 10), 0x000000ffu, 0);
}

}  // namespace
}  // namespace fw
