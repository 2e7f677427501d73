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
  AssetManager manager([&](const std::string& key) { return FileHandle(key, FileType::Local, dir.path()); });
  TextureParameters params;
  params.minFilter = params.magFilter = TextureFilter::Linear;
  manager.load("tile.png", params);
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
  EXPECT_EQ(texture->getTextureObjectHandle(), 0u);
}

}  // namespace
}  // namespace fw
