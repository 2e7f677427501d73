/*
 * Checks an adapter that passes draws on to another batch with their geometry reflected about a
 * horizontal line. The same draw goes straight to one recording batch and through the adapter to
 * another, and the two recordings are compared corner by corner. A second test shows that colour,
 * blend mode, projection and the drawing state live in the target, not in a copy held by the
 * adapter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/MirroringBatch.h"
#include "framework/graphics/RecordingBatch.h"

namespace fw {
namespace {

// Every kind of draw through the adapter gives the corners of the plain
// draw reflected about y = Y0, with the same texture coordinates, in the
// same flush.
TEST(MirroringBatchTest, EveryDrawIsReflectedAboutTheMirrorLine) {
  auto atlas = Texture::sizeOnly(64, 64);
  TextureRegion region(atlas, 8, 4, 16, 12);
  SpriteVertex raw[4] = {{3, 5, 0xFFFFFFFF, 0, 1}, {3, 9, 0xFFFFFFFF, 0, 0}, {7, 9, 0xFFFFFFFF, 1, 0},
                         {7, 5, 0xFFFFFFFF, 1, 1}};
  struct Case {
    const char* name;
    // Taking the Batch interface lets one callable drive both the plain recorder and the adapter.
    std::function<void(Batch&)> draw;
  };
  const Case cases[] = {
      {"region", [&](Batch& b) { b.draw(region, 10, 20, 16, 12); }},
      {"region flipped", [&](Batch& b) { b.draw(region, 10, 20, 16, -12); }},
      {"region rotated and scaled", [&](Batch& b) { b.draw(region, 10, 20, 4, 3, 16, 12, 1.5f, 0.5f, 30); }},
      {"texture", [&](Batch& b) { b.draw(*atlas, -4, 7.5f, 10, 6); }},
      {"texture part", [&](Batch& b) { b.draw(*atlas, 2, 3, 5, 9, 0.1f, 0.2f, 0.3f, 0.4f); }},
      {"raw quad", [&](Batch& b) { b.drawQuads(*atlas, raw, 1); }},
  };
  const float y0 = 17;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh recorders for each case keep earlier draws out of the counts below.
    RecordingBatch plain, mirrored;
    MirroringBatch adapter(mirrored, y0);
    plain.begin();
    c.draw(plain);
    plain.end();
    adapter.begin();
    c.draw(adapter);
    adapter.end();
    ASSERT_EQ(plain.draws().size(), 1u);
    ASSERT_EQ(mirrored.draws().size(), 1u);
    // The reflected corners, in any order (a reflection turns the winding).
    for (const SpriteVertex& want : plain.draws()[0].corners) {
      // Position may differ by rounding, since rotation and scaling are involved, but texture
      // coordinates must be equal bit for bit. With y0 = 17 a corner at y 20 is looked for at 34 -
      // 20 = 14.
      bool found = false;
      for (const SpriteVertex& got : mirrored.draws()[0].corners) {
        found = found || (std::abs(got.x - want.x) < 1e-4f && std::abs(got.y - (2 * y0 - want.y)) < 1e-4f &&
                          got.u == want.u && got.v == want.v);
      }
      EXPECT_TRUE(found) << "corner " << want.x << "," << want.y;
    }
    // Reflection must not split the draw into more flushes.
    EXPECT_EQ(mirrored.flushes().size(), 1u);
  }
}

TEST(MirroringBatchTest, StateIsTheTargets) {
  RecordingBatch target;
  MirroringBatch adapter(target);
  adapter.setColor(1, 0, 0, 0.5f);
  adapter.setBlendMode(BlendMode::Additive);
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 10, 10);
  adapter.setProjectionMatrix(projection);
  EXPECT_EQ(target.getColor(), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(target.getBlendMode(), BlendMode::Additive);
  EXPECT_EQ(target.getProjectionMatrix(), projection);
  adapter.begin();
  // Beginning through the adapter opens the target itself, so the target must not be begun
  // separately.
  EXPECT_TRUE(target.isDrawing());
  adapter.end();
  EXPECT_FALSE(adapter.isDrawing());
}

}  // namespace
}  // namespace fw
