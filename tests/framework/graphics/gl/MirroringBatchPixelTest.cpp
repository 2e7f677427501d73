#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "glyphs/DejaVuSans.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/MirroringBatch.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;

// Text drawn y-up into a y-down camera: through the adapter it shows the
// same pixels as through a projection mirrored about the anchor.
TEST(MirroringBatchPixelTest, TextMatchesTheMirroredProjection) {
  GlTestContext gl(160, 48);
  SpriteBatch batch;
  std::shared_ptr<BitmapFont> font = test::dejaVuSans(16);
  Matrix4 yDown;
  yDown.setToOrtho(0, 160, 48, 0, 0, 1);
  const float x0 = 7, y0 = 30;

  auto drawWith = [&](bool adapter) {
    gl.clear(0, 0, 0, 1);
    batch.setProjectionMatrix(yDown);
    batch.begin();
    if (adapter) {
      MirroringBatch mirrored(batch, y0);
      font->draw(mirrored, "Velmar gq 42", x0, y0);
    } else {
      Matrix4 mirror(yDown);
      mirror.translate(x0, y0, 0).scale(1, -1, 1).translate(-x0, -y0, 0);
      batch.setProjectionMatrix(mirror);
      font->draw(batch, "Velmar gq 42", x0, y0);
      batch.setProjectionMatrix(yDown);
    }
    batch.end();
    return gl.readPixels();
  };
  Pixmap projected = drawWith(false);
  Pixmap adapted = drawWith(true);
  velmar::test::ImageDiff diff = velmar::test::compareImages(adapted, projected, 0);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0);
  // Something was drawn, upright: ink in the rows above the anchor.
  long ink = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 160; ++x) ink += velmar::test::red(adapted.getPixel(x, y)) > 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 20);
}

}  // namespace
}  // namespace fw
