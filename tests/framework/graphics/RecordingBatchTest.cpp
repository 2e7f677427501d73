/*
 * Checks how a batch groups sprites into flushes, using a recorder that keeps draws and flushes
 * for inspection. A draw joins the open flush until the texture, blend mode or projection changes,
 * the buffer fills or the pass ends. Draws must lie between begin and end, while colour and blend
 * mode outlive a pass. Further tests trace corner positions and texture coordinates for flipped
 * and rotated draws.
 */
#include <gtest/gtest.h>

#include "framework/graphics/RecordingBatch.h"

namespace fw {
namespace {

// Regions a and b share one texture and c covers another, so switching between a and b keeps a
// flush open while c ends it. Members are initialised in order of declaration, so the textures
// must stand before the regions built from them.
class RecordingBatchTest : public ::testing::Test {
 protected:
  std::shared_ptr<Texture> atlas = Texture::sizeOnly(128, 128);
  std::shared_ptr<Texture> other = Texture::sizeOnly(64, 64);
  TextureRegion a{atlas, 0, 0, 16, 16};
  TextureRegion b{atlas, 16, 0, 16, 16};
  TextureRegion c{other};
  RecordingBatch batch;
};

TEST_F(RecordingBatchTest, OneFlushPerTextureModeOrProjectionChange) {
  Matrix4 second;
  second.setToOrtho2D(0, 0, 10, 10);
  batch.begin();
  batch.draw(a, 0, 0);
  batch.draw(b, 0, 0);  // same texture: same flush
  batch.setColor(1, 0, 0, 0.5f);
  batch.draw(a, 0, 0);  // a colour change does not flush
  batch.draw(c, 0, 0);  // texture change
  batch.setBlendMode(BlendMode::Additive);
  batch.setBlendMode(BlendMode::Additive);  // no change, no flush
  batch.draw(c, 0, 0);
  batch.setProjectionMatrix(batch.getProjectionMatrix());  // same matrix, no flush
  batch.setProjectionMatrix(second);
  batch.draw(c, 0, 0);
  batch.end();

  const auto& flushes = batch.flushes();
  // The draws group as a, b, a, then c, then c in additive mode, then c with the second
  // projection: 3 + 1 + 1 + 1 sprites.
  ASSERT_EQ(flushes.size(), 4u);
  EXPECT_EQ(flushes[0].texture, atlas.get());
  EXPECT_EQ(flushes[0].sprites, 3u);
  EXPECT_EQ(flushes[1].texture, other.get());
  EXPECT_EQ(flushes[1].blendMode, BlendMode::Normal);
  EXPECT_EQ(flushes[2].blendMode, BlendMode::Additive);
  EXPECT_EQ(flushes[3].projection, second);
  EXPECT_EQ(batch.getStats().drawCalls, 4);
  // Changes of mode or projection flush but keep the texture bound, so four draw calls need two
  // binds.
  EXPECT_EQ(batch.getStats().textureBinds, 2);
  EXPECT_EQ(batch.getStats().sprites, 6);
  EXPECT_EQ(batch.draws()[2].color, Color(1, 0, 0, 0.5f));
}

TEST_F(RecordingBatchTest, EndAndBeginInTheMiddleOfAPassKeepState) {
  batch.begin();
  batch.setBlendMode(BlendMode::Multiply);
  batch.setColor(0.5f, 0.5f, 0.5f, 1);
  batch.draw(a, 0, 0);
  batch.end();
  batch.begin();
  batch.draw(a, 1, 1);
  batch.end();
  // end flushes what is pending, so one texture and mode over two passes still gives two flushes.
  ASSERT_EQ(batch.flushes().size(), 2u);
  EXPECT_EQ(batch.flushes()[1].blendMode, BlendMode::Multiply);
  EXPECT_EQ(batch.draws()[1].color, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(batch.getStats().sprites, 2);
  batch.resetStats();
  EXPECT_EQ(batch.getStats().drawCalls, 0);
}

TEST_F(RecordingBatchTest, AFullBufferFlushes) {
  // Room for two sprites splits five draws into 2, 2 and 1. The texture stays bound across these
  // flushes, hence the single bind.
  RecordingBatch small(2);
  small.begin();
  for (int i = 0; i < 5; ++i) small.draw(a, 0, 0);
  small.end();
  ASSERT_EQ(small.flushes().size(), 3u);
  EXPECT_EQ(small.flushes()[0].sprites, 2u);
  EXPECT_EQ(small.flushes()[2].sprites, 1u);
  EXPECT_EQ(small.getStats().textureBinds, 1);
}

TEST_F(RecordingBatchTest, EveryDrawKeepsItsOwnCornersAcrossFlushes) {
  RecordingBatch small(2);
  small.begin();
  for (int i = 0; i < 3; ++i) small.draw(a, static_cast<float>(10 * i), 0);
  small.draw(c, 100, 0);  // texture change flushes the third draw
  small.end();
  // Corners are read after all flushes are over, so a recorded draw must not depend on a buffer
  // that later sprites reuse.
  ASSERT_EQ(small.draws().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(small.draws()[static_cast<size_t>(i)].corners[0].x, 10.0f * i) << i;
  EXPECT_FLOAT_EQ(small.draws()[3].corners[0].x, 100);
  EXPECT_EQ(small.draws()[3].info.texture, other.get());
}

TEST_F(RecordingBatchTest, NegativeHeightPutsTheTopTexelsAtTheLowerY) {
  batch.begin();
  batch.draw(a, 10, 50, 16, -16);  // y-down world: top edge at y 34, bottom at 50
  batch.end();
  const SpriteVertex* v = batch.draws()[0].corners;
  // Corner order: bottom-left, top-left, top-right, bottom-right.
  EXPECT_FLOAT_EQ(v[0].y, 50);
  EXPECT_FLOAT_EQ(v[0].v, a.getV2());
  EXPECT_FLOAT_EQ(v[1].y, 34);
  EXPECT_FLOAT_EQ(v[1].v, a.getV());
}

TEST_F(RecordingBatchTest, RotatedDrawTurnsAboutTheOrigin) {
  batch.begin();
  // After the region come position (0, 0), origin (5, 5) relative to it, size 10 x 10, scale (2,
  // 1) and the angle in degrees.
  batch.draw(a, 0, 0, 5, 5, 10, 10, 2, 1, 90);
  batch.end();
  const SpriteVertex* v = batch.draws()[0].corners;
  // Bottom-left (-5, -5) scaled to (-10, -5), turned 90 degrees: (5, -10), around (5, 5).
  EXPECT_NEAR(v[0].x, 10, 1e-4);
  EXPECT_NEAR(v[0].y, -5, 1e-4);
  // Top-right (5, 5) scaled (10, 5), turned: (-5, 10).
  EXPECT_NEAR(v[2].x, 0, 1e-4);
  EXPECT_NEAR(v[2].y, 15, 1e-4);
  EXPECT_FLOAT_EQ(batch.draws()[0].info.degrees, 90);
}

TEST_F(RecordingBatchTest, MisuseIsRefused) {
  EXPECT_THROW(batch.draw(a, 0, 0), std::logic_error);
  EXPECT_THROW(batch.end(), std::logic_error);
  batch.begin();
  // The refused second begin leaves the first pass open, so the draw and end below still work.
  EXPECT_THROW(batch.begin(), std::logic_error);
  batch.draw(TextureRegion(), 0, 0);  // no texture: nothing to draw
  batch.end();
  EXPECT_TRUE(batch.draws().empty());
}

}  // namespace
}  // namespace fw
