/*
 * Renders one pseudo-random scene twice, first straight through a SpriteBatch and then through a
 * GroupingBatch wrapped around that same batch. The two images must be identical while the grouped
 * pass needs fewer draw calls. Both passes share the scene lambda, the textures and the
 * SpriteBatch whose statistics are read, so the counters are reset before each pass.
 */
#include <gtest/gtest.h>

#include <random>

#include "gl/GlTestContext.h"
#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;

// Half-transparent textures with a pattern, so any reordering of
// overlapping quads shows in the blended result.
std::shared_ptr<Texture> patterned(uint32_t seed) {
  std::mt19937 random(seed);
  Pixmap p(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t rgb = random() & 0xFFFFFF00u;
      // Alpha falls in 64..223, so no texel is fully opaque or fully clear, and swapping two
      // overlapping quads alters the blend.
      p.drawPixel(x, y, rgb | (64 + random() % 160));
    }
  }
  return std::make_shared<Texture>(p);
}

// A busy scene (five textures, rotated and tinted quads, an additive pass and
// a full-window veil) reads back the same drawn in order and grouped.
TEST(GroupingBatchPixelTest, ABusySceneReadsBackTheSameAsDrawnInOrder) {
  GlTestContext gl(200, 150);
  SpriteBatch sprites;
  std::shared_ptr<Texture> textures[5];
  for (uint32_t i = 0; i < 5; ++i) textures[i] = patterned(i + 11);
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 200, 150);

  auto scene = [&](Batch& batch) {
    // Seeded inside the lambda so both passes get the same sequence. The order in which call
    // arguments draw their numbers is up to the compiler, which is another reason to run one
    // shared lambda instead of two copies.
    std::mt19937 random(99);
    std::uniform_real_distribution<float> x(-10, 200), y(-10, 150), size(4, 40), unit(0, 1);
    gl.clear(0, 0, 0, 1);
    batch.setProjectionMatrix(projection);
    batch.begin();
    for (int i = 0; i < 600; ++i) {
      if (i == 400) batch.setBlendMode(BlendMode::Additive);
      // Returning to Normal also matters for the second pass, which starts on the same SpriteBatch
      // without setting a mode.
      if (i == 500) batch.setBlendMode(BlendMode::Normal);
      const Texture& texture = *textures[random() % 5];
      batch.setColor(0.5f + unit(random) / 2, 0.5f + unit(random) / 2, 1, 0.6f + unit(random) * 0.4f);
      float w = size(random), h = size(random);
      if (i % 7 == 0) {
        batch.draw(TextureRegion(textures[random() % 5]), x(random), y(random), w / 2, h / 2, w, h, 1, 1,
                   unit(random) * 360);
      } else {
        batch.draw(texture, x(random), y(random), w, h);
      }
      // The veil overlaps everything in the window, so quads drawn before it may not move after
      // it, nor later ones before it, even when their textures match.
      if (i == 300) {
        batch.setColor(0.2f, 0.1f, 0.3f, 0.4f);
        batch.draw(*textures[0], 0, 0, 200, 150);
      }
    }
    batch.end();
    return gl.readPixels();
  };

  sprites.resetStats();
  Pixmap inOrder = scene(sprites);
  int inOrderCalls = sprites.getStats().drawCalls;
  GroupingBatch grouping(sprites);
  sprites.resetStats();
  Pixmap grouped = scene(grouping);
  // Read from the wrapped batch, since that is where the grouped quads end up being drawn.
  int groupedCalls = sprites.getStats().drawCalls;

  velmar::test::ImageDiff diff = velmar::test::compareImages(grouped, inOrder, 0);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0);
  // Matching pixels alone would also be achieved by a wrapper that forwards each quad unchanged;
  // this shows that grouping took place.
  EXPECT_LT(groupedCalls, inOrderCalls);
}

}  // namespace
}  // namespace fw
