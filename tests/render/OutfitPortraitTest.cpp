/*
 * Checks the outfit picture drawn without a camera: a layered or single-sprite figure near the
 * batch origin, then its overlay. Each draw builds a new portrait from eleven outfit values and
 * records one frame in the fixture's batch, so no portrait state carries over. Sprite quads are
 * flipped by a negative height, so their recorded y is the sprite's top plus its height.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "packgen/FigurePackWriter.h"
#include "render/OutfitPortrait.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class OutfitPortraitTest : public RenderFixture {
 protected:
  OutfitPortraitTest() { settings().setTileSize(32); }
  const std::vector<fw::RecordingBatch::Draw>& draw(const std::array<int, 11>& outfit) {
    OutfitPortrait portrait(settings());
    portrait.setOutfit(outfitFromValues(outfit));
    batch.clearRecords();
    batch.begin();
    portrait.draw(batch, 1);
    batch.end();
    return batch.draws();
  }
  // The order is sub-outfit, look type, hair, skin, body, misc, then the colours of hair, skin and
  // body and two left at 0. A look type of 0 picks the layered figure.
  static std::array<int, 11> layered(int subOutfit) {
    return {subOutfit, 0, Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0,
            0x00FF00, 0xFF0000, 0x0000FF, 0, 0};
  }
  fw::RecordingBatch batch;
};

TEST_F(OutfitPortraitTest, LayeredFigureStandsFacingDownBodyUnderSkinUnderHair) {
  OutfitPortrait portrait(settings());
  EXPECT_EQ(portrait.getWidth(), 32);
  EXPECT_EQ(portrait.getHeight(), 32);
  const auto& draws = draw(layered(0));
  ASSERT_EQ(draws.size(), 3u);
  // Body 16x16 at (0, 0), skin 8x8 at (4, 4), hair 4x4 at (6, 1): world placement, flipped.
  EXPECT_EQ(draws[0].info.height, -16);
  EXPECT_EQ(draws[0].info.y, 16);
  EXPECT_EQ(draws[0].color, fw::Color(0, 0, 1, 1)) << "body colour 1";
  EXPECT_EQ(draws[1].info.x, 4);
  EXPECT_EQ(draws[1].color, fw::Color(1, 0, 0, 1)) << "skin: the eighth value";
  EXPECT_EQ(draws[2].info.x, 6);
  // The hair's top is 1 and its height 4, so the flipped quad starts at y = 5.
  EXPECT_EQ(draws[2].info.y, 5);
  EXPECT_EQ(draws[2].color, fw::Color(0, 1, 0, 1)) << "hair: the seventh value";
  EXPECT_EQ(batch.getColor(), fw::Color(1, 1, 1, 1));
}

TEST_F(OutfitPortraitTest, SubOutfitOverlays) {
  struct Case {
    int subOutfit;
    bool overlay;
  };
  // 14 and 15 lead to the same sub-outfit 7, while the other values, the negative one included,
  // add no quad to the three parts.
  const Case cases[] = {{0, false}, {1, false}, {14, true}, {15, true}, {16, false}, {-3, false}};
  for (const Case& c : cases) {
    const auto& draws = draw(layered(c.subOutfit));
    ASSERT_EQ(draws.size(), c.overlay ? 4u : 3u) << c.subOutfit;
    if (c.overlay) {
      // Sub-outfit 7: grey 4x4 at (10, 10).
      EXPECT_EQ(draws[3].info.x, 10) << c.subOutfit;
      EXPECT_EQ(draws[3].info.y, 14) << c.subOutfit;
    }
  }
}

TEST_F(OutfitPortraitTest, MissingDataDrawsNothingForThatElement) {
  EXPECT_TRUE(draw({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).empty()) << "all zeros";
  // Taken by value, because the next draw clears the batch that the returned reference points to.
  auto rightOnly = draw({15, 0, 0, 0, Figures::kRightOnlyOutfit, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(rightOnly.size(), 1u) << "a part without animation 3 shows only the overlay";
  EXPECT_EQ(rightOnly[0].info.x, 10);
  EXPECT_TRUE(draw({15, Figures::kCreature + 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}).empty())
      << "a single-sprite look without its sprite set draws nothing, not even the overlay";
}

TEST_F(OutfitPortraitTest, ALightAddsAndWhatFollowsBlendsNormally) {
  const auto& draws = draw({15, Figures::kLitCreature, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].blendMode, fw::BlendMode::Normal);
  // The light: offset (16, 16) - ts/2, its own size, not flipped, in its colour.
  EXPECT_EQ(draws[1].blendMode, fw::BlendMode::Additive);
  // With a tile of 32 the light starts at 16 - 32 / 2 = 0.
  EXPECT_EQ(draws[1].info.x, 0);
  EXPECT_EQ(draws[1].info.y, 0);
  EXPECT_EQ(draws[1].info.height, 16);
  EXPECT_EQ(draws[1].color, fw::Color::fromRgba8888(Figures::kLightColor));
  EXPECT_TRUE(draws[1].blending);
  EXPECT_EQ(draws[2].blendMode, fw::BlendMode::Normal) << "the overlay after the light";
  EXPECT_TRUE(draws[2].blending);
  // White shows that the light's colour does not carry over to the overlay.
  EXPECT_EQ(draws[2].color, fw::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace velmar::test
