/*
 * Lays out nine-patches and texture regions against a recording batch and compares the rectangles,
 * corners and colours it was handed. Each drawing test calls begin, draws, and then reads draws()
 * after end, where info holds a piece as laid out and corners hold it after scaling. The drawable
 * tests add the sizes used for layout and check that tint makes a separate drawable and leaves the
 * first one as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/TextureRegionDrawable.h"

namespace fw {
namespace {

// Gives the rectangle passed to the batch, before scale is applied; the scaled positions are in
// corners.
Rectangle bounds(const RecordingBatch::Draw& d) { return Rectangle(d.info.x, d.info.y, d.info.width, d.info.height); }

TEST(NinePatchTest, CornersKeepTheirSizeAndTheMiddleStretches) {
  auto texture = Texture::sizeOnly(30, 20);
  NinePatch patch(texture, 4, 6, 3, 5);  // left, right, top, bottom
  EXPECT_FLOAT_EQ(patch.getTotalWidth(), 30);
  // 30 - 4 - 6 leaves 20 across and 20 - 3 - 5 leaves 12 down.
  EXPECT_FLOAT_EQ(patch.getMiddleWidth(), 20);
  EXPECT_FLOAT_EQ(patch.getMiddleHeight(), 12);
  // Texel rectangles of the patches (y from the top of the texture).
  EXPECT_EQ(patch.getPatch(NinePatch::TopLeft).getRegionY(), 0);
  EXPECT_EQ(patch.getPatch(NinePatch::BottomRight).getRegionX(), 24);
  EXPECT_EQ(patch.getPatch(NinePatch::BottomRight).getRegionY(), 15);
  EXPECT_EQ(patch.getPatch(NinePatch::BottomRight).getRegionHeight(), 5);

  RecordingBatch batch;
  batch.begin();
  patch.draw(batch, 100, 200, 50, 40);
  batch.end();
  ASSERT_EQ(batch.draws().size(), 9u);
  std::vector<Rectangle> drawn;
  for (const auto& d : batch.draws()) drawn.push_back(bounds(d));
  EXPECT_EQ(drawn[0], Rectangle(100, 200, 4, 5));    // bottom-left at the bottom in y-up
  // The borders keep 10 of the width and 8 of the height, so the middle gets 40 by 32 and the
  // top-right piece starts at 104 + 40 = 144 and 205 + 32 = 237.
  EXPECT_EQ(drawn[4], Rectangle(104, 205, 40, 32));  // middle
  EXPECT_EQ(drawn[8], Rectangle(144, 237, 6, 3));    // top-right
}

TEST(NinePatchTest, ScaledDrawScalesTheWholePatchAboutOnePoint) {
  auto texture = Texture::sizeOnly(30, 20);
  NinePatch patch(texture, 4, 6, 3, 5);
  RecordingBatch batch;
  batch.begin();
  // Twice the size about the bottom-left corner of the rectangle.
  patch.draw(batch, 100, 200, 0, 0, 50, 40, 2, 2, 0);
  batch.end();
  ASSERT_EQ(batch.draws().size(), 9u);
  for (const auto& d : batch.draws()) {
    // The pieces have different origins but name the same pivot; with separate pivots they would
    // part or overlap when scaled.
    EXPECT_FLOAT_EQ(d.info.x + d.info.originX, 100);
    EXPECT_FLOAT_EQ(d.info.y + d.info.originY, 200);
  }
  EXPECT_EQ(bounds(batch.draws()[4]), Rectangle(104, 205, 40, 32));  // laid out as the plain draw
  const SpriteVertex& middleBottomLeft = batch.draws()[4].corners[0];
  // The middle lies 4 to the right of the pivot and 5 above it, doubled to 8 and 10.
  EXPECT_FLOAT_EQ(middleBottomLeft.x, 108);
  EXPECT_FLOAT_EQ(middleBottomLeft.y, 210);
  const SpriteVertex& farCorner = batch.draws()[8].corners[2];  // top-right of the top-right piece
  EXPECT_FLOAT_EQ(farCorner.x, 200);
  EXPECT_FLOAT_EQ(farCorner.y, 280);
}

TEST(NinePatchTest, SmallerThanTheCornersShrinksThemAndDrawsNoMiddle) {
  auto texture = Texture::sizeOnly(32, 32);
  NinePatch patch(texture, 8, 8, 8, 8);
  RecordingBatch batch;
  batch.begin();
  // The side columns want 8 + 8 = 16 but get 8, while the height of 32 leaves room for 8 + 16 + 8.
  patch.draw(batch, 0, 0, 8, 32);
  batch.end();
  float width = 0;
  for (const auto& d : batch.draws()) {
    EXPECT_GT(d.info.width, 0);
    width = std::max(width, d.info.x + d.info.width);
  }
  EXPECT_FLOAT_EQ(width, 8);
  EXPECT_EQ(batch.draws().size(), 6u);  // two columns of three
}

TEST(NinePatchDrawableTest, SplitsArePaddingAndTotalSizeIsTheMinimum) {
  auto texture = Texture::sizeOnly(40, 30);
  auto drawable = std::make_shared<NinePatchDrawable>(std::make_shared<NinePatch>(texture, 16, 12, 8, 4));
  EXPECT_FLOAT_EQ(drawable->getLeftWidth(), 16);
  EXPECT_FLOAT_EQ(drawable->getRightWidth(), 12);
  EXPECT_FLOAT_EQ(drawable->getTopHeight(), 8);
  EXPECT_FLOAT_EQ(drawable->getBottomHeight(), 4);
  EXPECT_FLOAT_EQ(drawable->getMinWidth(), 40);
  EXPECT_FLOAT_EQ(drawable->getMinHeight(), 30);

  auto tinted = drawable->tint(Color(1, 0, 0, 0.5f));
  RecordingBatch batch;
  batch.begin();
  // The tint multiplies the batch colour: red 0.5 * 1, green and blue 1 * 0, alpha 1 * 0.5.
  batch.setColor(0.5f, 1, 1, 1);
  tinted->draw(batch, 0, 0, 40, 30);
  EXPECT_EQ(batch.getColor(), Color(0.5f, 1, 1, 1)) << "the batch colour comes back";
  batch.end();
  EXPECT_EQ(batch.draws()[0].color, Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(drawable->getPatch()->getColor(), Color(1, 1, 1, 1)) << "the original is not tinted";
}

TEST(TextureRegionDrawableTest, MinimumSizeIsTheRegionsAndSharingSharesIt) {
  auto texture = Texture::sizeOnly(64, 64);
  auto drawable = std::make_shared<TextureRegionDrawable>(TextureRegion(texture, 0, 0, 24, 12));
  EXPECT_FLOAT_EQ(drawable->getMinWidth(), 24);
  EXPECT_FLOAT_EQ(drawable->getMinHeight(), 12);
  std::shared_ptr<Drawable> shared = drawable;
  shared->setMinWidth(5);
  EXPECT_FLOAT_EQ(drawable->getMinWidth(), 5);

  RecordingBatch batch;
  batch.begin();
  drawable->draw(batch, 1, 2, 100, 50);
  batch.end();
  EXPECT_EQ(bounds(batch.draws()[0]), Rectangle(1, 2, 100, 50)) << "the minimum size changes layout, not drawing";

  auto tinted = drawable->tint(Color(0, 1, 0, 1));
  // The tinted copy takes the changed minimum of 5, not the region's 24.
  EXPECT_FLOAT_EQ(tinted->getMinWidth(), 5);
  EXPECT_FALSE(drawable->getTint().has_value());
  // Without this, draws()[0] would still be the untinted draw.
  batch.clearRecords();
  batch.begin();
  tinted->draw(batch, 0, 0, 10, 10);
  batch.end();
  EXPECT_EQ(batch.draws()[0].color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace fw
