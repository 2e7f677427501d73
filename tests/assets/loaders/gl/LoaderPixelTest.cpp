/*
 * Draws loaded regions into a small GL window and compares the result with the sheet on disk, so
 * that wrong cells, shifted coordinates or a lost mirroring show up as wrong pixels. The fixture
 * generates pack 10, the tests load it through TileLoader or MobLoader, draw() renders one region
 * and expectShows() checks it. A GL context has to exist from the first texture load until the
 * textures are disposed of.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "assets/MobLoader.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackFileResolver.h"
#include "assets/TileLoader.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"
#include "packgen/PackGenerator.h"

namespace velmar::test {
namespace {

constexpr int kCell = 16;
// Each texel becomes a block of 2 by 2 pixels, so a cell fills a 32 by 32 window.
constexpr int kScale = 2;

class LoaderPixelTest : public ::testing::Test {
 protected:
  LoaderPixelTest() : assets_([](const std::string& key) { return PackAssetResolver().resolve(key); }) {
    // The resolver's indexes are static and outlast a fixture. They are cleared before the pack is
    // written and again at the end, so no test sees paths from another test's folder.
    PackFileResolver::clearIndexes();
    packgen::PackGenOptions options;
    options.packs = {10};
    options.cellSize = kCell;
    options.framesPerSprite = 3;
    packgen::PackGenerator(options).write(data());
  }
  ~LoaderPixelTest() override {
    // Disposal happens in the destructor body, while gl_ is still alive; textures cannot be
    // deleted once their context is gone.
    assets_.dispose();
    PackFileResolver::clearIndexes();
  }
  std::filesystem::path data() const { return app_.localRoot() / "VELMAR"; }

  // The region drawn over the whole window, scaled up.
  fw::Pixmap draw(const fw::TextureRegion& region) {
    fw::SpriteBatch batch;
    fw::Matrix4 projection;
    // One unit is one pixel, so the region drawn at 32 by 32 covers the window exactly and nothing
    // of the clear colour remains.
    projection.setToOrtho2D(0, 0, kCell * kScale, kCell * kScale);
    batch.setProjectionMatrix(projection);
    gl_.clear(0, 0, 0, 1);
    batch.begin();
    batch.draw(region, 0, 0, kCell * kScale, kCell * kScale);
    batch.end();
    return gl_.readPixels();
  }

  // Compares the drawn image with the sheet's cell, texel by texel;
  // mirrored reads the cell from the right.
  void expectShows(const fw::Pixmap& drawn, const fw::Pixmap& sheet, const fw::TextureRegion& region, bool mirrored) {
    // The corner must be the left edge of the cell for mirrored regions too, since the reading
    // below spans x0 to x0 + 15 either way.
    int x0 = region.getRegionX(), y0 = region.getRegionY();
    int mismatches = 0;
    for (int j = 0; j < kCell; ++j) {
      for (int i = 0; i < kCell; ++i) {
        // Mirrored, i = 0 reads x0 + 15 and i = 15 reads x0.
        int sx = mirrored ? x0 + kCell - 1 - i : x0 + i;
        uint32_t expected = sheet.getPixel(sx, y0 + j);
        // Takes one pixel of each block: texel 0 is read at 1 and texel 15 at 31, the last pixel
        // of the window.
        uint32_t actual = drawn.getPixel(i * kScale + 1, j * kScale + 1);
        if (!near(actual, expected, 2)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << "cell at " << x0 << "," << y0;
  }

  // Members are built in this order and destroyed in reverse, so the asset manager goes before the
  // context and the context before the application.
  TestApplication app_;
  GlTestContext gl_{kCell * kScale, kCell * kScale};
  fw::AssetManager assets_;
};

TEST_F(LoaderPixelTest, TileFramesShowTheirOwnCells) {
  TileLoader tiles(assets_, (data()).string());
  tiles.load();
  const TileSprite* tile = tiles.getTileSprite(10 * 256 + 1);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->frames().frameCount(), 3u);
  // The sheet is read again from disk, so the expected pixels do not depend on what the loader
  // made of it.
  fw::Pixmap sheet = loadPng((data() / "pack10/statics.png").string());
  fw::Pixmap first = draw(tile->frames().frames()[0].region);
  fw::Pixmap second = draw(tile->frames().frames()[1].region);
  expectShows(first, sheet, tile->frames().frames()[0].region, false);
  expectShows(second, sheet, tile->frames().frames()[1].region, false);
  // If the generated cells looked alike, the comparisons above would pass even with the wrong
  // frame.
  EXPECT_GT(compareImages(first, second, 8).differingPixels, 0) << "frames are visibly distinct";
  EXPECT_NE(tile->frames().frames()[0].region.getTexture()->getTextureObjectHandle(), 0u);
}

TEST_F(LoaderPixelTest, MirroredCreatureClipDrawsTheRightClipReversed) {
  MobLoader mobs(assets_, data().string(), 64);
  mobs.load();
  const OutfitAnimationSet* set = mobs.getAnimationSet(10 * 256 + 2);
  ASSERT_NE(set, nullptr);
  const fw::TextureRegion* right = set->getFrameAt(7, 0.0f);
  const fw::TextureRegion* left = set->getFrameAt(9, 0.0f);
  ASSERT_TRUE(right && left);
  fw::Pixmap sheet = loadPng((data() / "pack10/creatures.png").string());
  // Each clip is compared with the cell of its own region; only the left one is read from right to
  // left.
  expectShows(draw(*right), sheet, *right, false);
  expectShows(draw(*left), sheet, *left, true);
}

}  // namespace
}  // namespace velmar::test
