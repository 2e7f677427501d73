/*
 * Checks how a rectangle of a texture converts between texels and coordinates from 0 to 1, with v
 * counted from the top. Sizes come from the coordinates by rounding, unless the caller gave a size
 * and no coordinate has moved since. Flipping and splitting build on the same coordinates, and the
 * resulting regions share the texture.
 */
#include <gtest/gtest.h>

#include "framework/graphics/TextureRegion.h"

namespace fw {
namespace {

TEST(TextureRegionTest, TexelRectangleFromTheTopLeft) {
  auto texture = Texture::sizeOnly(256, 128);
  TextureRegion region(texture, 64, 32, 32, 16);
  // 64 / 256 and 32 / 128 both give 0.25, while the far edges (64 + 32) / 256 and (32 + 16) / 128
  // give 0.375.
  EXPECT_FLOAT_EQ(region.getU(), 0.25f);
  EXPECT_FLOAT_EQ(region.getV(), 0.25f);
  EXPECT_FLOAT_EQ(region.getU2(), 0.375f);
  EXPECT_FLOAT_EQ(region.getV2(), 0.375f);
  EXPECT_EQ(region.getRegionX(), 64);
  EXPECT_EQ(region.getRegionY(), 32);
  EXPECT_EQ(region.getRegionWidth(), 32);
  EXPECT_EQ(region.getRegionHeight(), 16);

  TextureRegion whole(texture);
  EXPECT_EQ(whole.getRegionWidth(), 256);
  EXPECT_FLOAT_EQ(whole.getV2(), 1);
}

TEST(TextureRegionTest, SubTexelInsetsKeepTheSize) {
  auto texture = Texture::sizeOnly(100, 50);
  TextureRegion region(texture, 10, 10, 20, 20);
  const float inset = 0.05f;
  // An inset in texels is divided by the texture's own width or height. The region shrinks to 19.9
  // texels a side, which still rounds to 20.
  region.setRegion(region.getU() + inset / 100, region.getV() + inset / 50, region.getU2() - inset / 100,
                   region.getV2() - inset / 50);
  EXPECT_EQ(region.getRegionWidth(), 20);
  EXPECT_EQ(region.getRegionHeight(), 20);
  EXPECT_NEAR(region.getU() * 100, 10.05, 1e-4);
}

TEST(TextureRegionTest, AGivenSizeIsKeptUntilACoordinateMoves) {
  auto texture = Texture::sizeOnly(100, 50);
  // Inset by a tenth of a texel: the coordinates alone would round to 20 x 19.
  TextureRegion region(texture, 0.101f, 0.202f, 0.299f, 0.578f, 20, -19);
  EXPECT_EQ(region.getRegionWidth(), 20);
  EXPECT_EQ(region.getRegionHeight(), 19) << "sizes are positive";
  EXPECT_EQ(region.getTexture(), texture);
  // The new width is (0.601 - 0.101) * 100 = 50, so the given 20 no longer holds.
  region.setU2(0.601f);
  EXPECT_EQ(region.getRegionWidth(), 50) << "moving a coordinate measures again";
}

TEST(TextureRegionTest, FlipSwapsCoordinatesAndCopiesShareTheTexture) {
  auto texture = Texture::sizeOnly(64, 64);
  TextureRegion region(texture, 0, 0, 32, 16);
  TextureRegion copy = region;
  copy.flip(false, true);
  EXPECT_TRUE(copy.isFlipY());
  EXPECT_FALSE(copy.isFlipX());
  // The flip swaps v and v2 in the copy alone, so its first v is the original's second.
  EXPECT_FLOAT_EQ(copy.getV(), region.getV2());
  EXPECT_EQ(copy.getRegionHeight(), 16);
  EXPECT_EQ(copy.getTexture(), region.getTexture());
  EXPECT_FALSE(region.isFlipY());
}

TEST(TextureRegionTest, SplitCutsWholeCellsRowByRow) {
  auto texture = Texture::sizeOnly(100, 70);
  TextureRegion sheet(texture);
  auto cells = sheet.split(32, 32);
  ASSERT_EQ(cells.size(), 2u);  // 70 / 32: the partial third row is left out
  ASSERT_EQ(cells[0].size(), 3u);
  // Cells are indexed by row, then column: column 2 starts at 2 * 32 = 64 and row 1 at 32.
  EXPECT_EQ(cells[1][2].getRegionX(), 64);
  EXPECT_EQ(cells[1][2].getRegionY(), 32);
  EXPECT_EQ(cells[1][2].getRegionWidth(), 32);
  // A zero cell width gives no cells instead of a division by zero.
  EXPECT_TRUE(sheet.split(0, 10).empty());

  // Relative to a region that is not at the origin.
  TextureRegion part(sheet, 36, 6, 64, 64);
  auto sub = part.split(32, 32);
  // Column 1 starts one cell right of the part's own corner: 36 + 32 = 68.
  EXPECT_EQ(sub[0][1].getRegionX(), 68);
  EXPECT_EQ(sub[0][1].getRegionY(), 6);
}

}  // namespace
}  // namespace fw
