/*
 * Checks on a live GL context that textures reach the screen with the right content and sampling.
 * One test takes a texture through the whole asset path, from a PNG on disk to a drawn pixel and
 * disposal. The other draws a texture whose upload is put off and an ordinary one in the same way
 * and expects identical pixels. Both use a 16 x 16 target with one unit per pixel.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "gl/GlTestContext.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

TEST(AssetTexturePixelTest, LoadedTexturesAreRealGlTexturesWithTheirParameters) {
  velmar::test::GlTestContext gl(16, 16);
  velmar::test::TempDir dir("velmar-gl-assets");
  Pixmap p(2, 2);
  p.setColor(Color::fromRgb888(0x336699));
  p.fill();
  p.writePng((dir.path() / "tile.png").string());
  // The resolver turns an asset key into a file in the temporary directory. It holds dir by
  // reference, so dir must outlive the manager's loading.
  AssetManager manager([&](const std::string& key) { return FileHandle(key, FileType::Local, dir.path()); });
  TextureParameters params;
  params.minFilter = params.magFilter = TextureFilter::Linear;
  manager.load("tile.png", params);
  // Loading has to finish before get, which hands out the texture.
  manager.finishLoading();
  auto texture = manager.get("tile.png");
  EXPECT_NE(texture->getTextureObjectHandle(), 0u);
  EXPECT_EQ(texture->getMagFilter(), TextureFilter::Linear);

  SpriteBatch batch;
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 16, 16);
  batch.setProjectionMatrix(projection);
  gl.clear(0, 0, 0, 1);
  batch.begin();
  batch.draw(*texture, 0, 0, 16, 16);
  batch.end();
  EXPECT_TRUE(velmar::test::near(gl.pixel(8, 8), 0x336699ffu, 0)) << velmar::test::rgbaText(gl.pixel(8, 8));
  manager.dispose();
  // The manager's disposal frees the GL texture even though this test still holds a pointer to the
  // object.
  EXPECT_EQ(texture->getTextureObjectHandle(), 0u);
}

// A texture kept for its first use draws as one uploaded at once: sampling
// set before the first draw applies, drawing into it first uploads what is
// kept under the drawn part, and the first bind changes no content serial
// (a frame signed before it signs as the one after).
TEST(AssetTexturePixelTest, ATextureUploadedOnFirstUseDrawsAsOneUploadedAtOnce) {
  velmar::test::GlTestContext gl(16, 16);
  Pixmap left(2, 1);
  left.setColor(Color::fromRgb888(0xff0000));
  left.drawPixel(0, 0);
  left.setColor(Color::fromRgb888(0x0000ff));
  left.drawPixel(1, 0);
  // A copy of the pixels is handed over because left is needed again below.
  auto kept = Texture::uploadedOnFirstUse(Pixmap(left), {});
  ASSERT_NE(kept->getTextureObjectHandle(), 0u);
  EXPECT_EQ(kept->getWidth(), 2);
  const uint64_t beforeFilter = kept->getContentSerial();
  kept->setFilter(TextureFilter::Linear, TextureFilter::Linear);
  // Sampling affects how the texture looks, so changing the filter must change the serial.
  EXPECT_NE(kept->getContentSerial(), beforeFilter);
  auto eager = std::make_shared<Texture>(left);
  eager->setFilter(TextureFilter::Linear, TextureFilter::Linear);

  SpriteBatch batch;
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 16, 16);
  batch.setProjectionMatrix(projection);
  auto drawn = [&](const Texture& texture) {
    gl.clear(0, 0, 0, 1);
    batch.begin();
    batch.draw(texture, 0, 0, 16, 16);
    batch.end();
    std::vector<uint32_t> row;
    // The two texels are stretched over 16 pixels, so one row across the middle shows both and the
    // blend between them.
    for (int x = 0; x < 16; ++x) row.push_back(gl.pixel(x, 8));
    return row;
  };
  const uint64_t beforeUse = kept->getContentSerial();
  const std::vector<uint32_t> eagerRow = drawn(*eager);
  EXPECT_EQ(drawn(*kept), eagerRow) << "linear sampling, set before the upload, blends the two texels alike";
  // Guards against a meaningless match: the row must really vary, from the left edge to just right
  // of the middle.
  EXPECT_NE(eagerRow.front(), eagerRow[8]);
  EXPECT_EQ(kept->getContentSerial(), beforeUse);

  Pixmap green(1, 1);
  green.setColor(Color::fromRgb888(0x00ff00));
  green.fill();
  auto drawnInto = Texture::uploadedOnFirstUse(Pixmap(left), {});
  drawnInto->draw(green, 1, 0);
  // Back to nearest sampling, so that eager is drawn like drawnInto, which keeps its default
  // parameters.
  eager->setFilter(TextureFilter::Nearest, TextureFilter::Nearest);
  eager->draw(green, 1, 0);
  EXPECT_EQ(drawn(*drawnInto), drawn(*eager)) << "the kept left texel stays under the drawn right one";

  auto disposed = Texture::uploadedOnFirstUse(Pixmap(left), {});
  disposed->dispose();
  EXPECT_EQ(disposed->getTextureObjectHandle(), 0u);
  // Disposing before the first use drops the pending upload, and a later bind must tolerate that.
  EXPECT_NO_THROW(disposed->bind());
}

}  // namespace
}  // namespace fw
