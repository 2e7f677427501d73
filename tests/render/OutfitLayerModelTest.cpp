/*
 * Checks which sprite layers an outfit yields for an animation key, in what order they are drawn
 * and in which colour. A test collects layers from a pool, draws them into a recording batch and
 * gives them back. The x offset of each draw names its layer: body layers sit at 100 plus their
 * kind, skin at 200 and hair at 300. The rank function behind the order is also tested by itself.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "assets/OutfitLoader.h"
#include "packgen/FigurePackWriter.h"
#include "render/OutfitLayerModel.h"
#include "render/OutfitLayerPool.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class OutfitLayerModelTest : public RenderFixture {
 protected:
  // The identities (x offsets) of the layers drawn for the outfit and key.
  std::vector<int> drawn(const Outfit& outfit, int key) {
    fw::RecordingBatch batch;
    batch.begin();
    std::vector<OutfitLayer*> layers;
    OutfitLayerModel::collect(*Assets::getOutfitLoader(), outfit, key, 0, pool, layers);
    OutfitLayerModel::draw(batch, layers, outfit, 1000, 2000, false);
    // The layers must go back before the next collect, or the pool would have to make new ones and
    // the warm pool test would fail.
    pool.freeAll(layers);
    batch.end();
    // A copy, as the batch dies with this call.
    last = batch.draws();
    return xOffsets(batch, 1000);
  }
  static Outfit parts(int body, int skin, int hair) {
    Outfit o;
    o.body = body;
    o.skin = skin;
    o.hair = hair;
    return o;
  }
  OutfitLayerPool pool;
  std::vector<fw::RecordingBatch::Draw> last;
};

TEST_F(OutfitLayerModelTest, EachKeyDrawsItsOrderAndUnlistedKindsLast) {
  ASSERT_TRUE(Assets::getOutfitLoader());
  struct Case {
    std::vector<int> keys;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {{5, 9, 13}, {4, 3, 0, 6, 8, 9, 2, 5, 7}},
      {{2, 4, 6, 8, 12}, {5, 3, 0, 6, 8, 9, 2, 4, 7}},
      {{1, 3, 7, 10, 11}, {3, 0, 6, 8, 9, 2, 4, 5, 7}},
  };
  for (const Case& c : cases) {
    std::vector<int> expected;
    for (int kind : c.kinds) expected.push_back(100 + kind);
    for (int key : c.keys) EXPECT_EQ(drawn(parts(Figures::kLayerBody, 0, 0), key), expected) << "key " << key;
  }
}

TEST_F(OutfitLayerModelTest, EqualKindsGoBodySkinHairAndAPartKeepsItsOwnOrder) {
  // Listed hair, skin, body: the part order decides, not the outfit order.
  EXPECT_EQ(drawn(parts(Figures::kLayerBody, Figures::kLayerSkin, Figures::kLayerHair), 3),
            (std::vector<int>{103, 100, 200, 300, 106, 108, 109, 102, 202, 104, 304, 314, 105, 107}));
  // Key 5 puts kind 4 first, so hair leads here although skin goes before hair within one kind.
  // 304 and 314 are both of kind 4 and stay in the part's own order.
  EXPECT_EQ(drawn(parts(0, Figures::kLayerSkin, Figures::kLayerHair), 5),
            (std::vector<int>{304, 314, 200, 300, 202}));
}

TEST_F(OutfitLayerModelTest, SlotsTintByTheirOutfitColourAndMiscColourNever) {
  // The eleven values as callers pass them: slot 1 is the eighth.
  Outfit outfit = outfitFromValues({0, 0, 0, 0, Figures::kLayerBody, 0, 0x00FF00, 0xFF0000, 0x0000FF, 0x808080,
                                      0x123456});
  std::vector<int> xs = drawn(outfit, 3);
  const std::map<int, fw::Color> bySlot = {{0, fw::Color(1, 1, 1, 1)},
                                           {1, fw::Color(1, 0, 0, 1)},
                                           {2, fw::Color(0, 1, 0, 1)},
                                           {3, fw::Color(0, 0, 1, 1)},
                                           {4, fw::Color::fromRgb888(0x808080)}};
  ASSERT_EQ(xs.size(), last.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    // With a body alone the offset is 100 + kind, and the slot is the kind modulo 5: kind 8 gives
    // slot 3, the blue body colour.
    int kind = xs[i] - 100;
    EXPECT_EQ(last[i].color, bySlot.at(kind % 5)) << "kind " << kind;
    EXPECT_NE(last[i].color, fw::Color::fromRgb888(0x123456));
  }
}

TEST_F(OutfitLayerModelTest, NoPartsOrMissingAnimationsDrawNothing) {
  EXPECT_TRUE(drawn(parts(0, 0, 0), 3).empty());
  EXPECT_TRUE(drawn(parts(Figures::kRightOnlyOutfit, 0, 0), 3).empty());
  EXPECT_EQ(drawn(parts(Figures::kRightOnlyOutfit, 0, 0), 5), std::vector<int>{400});
  EXPECT_TRUE(drawn(parts(999999, 0, 0), 3).empty()) << "an unknown outfit id";
}

TEST_F(OutfitLayerModelTest, LayersComeFromThePoolOnceWarm) {
  Outfit outfit = parts(Figures::kLayerBody, Figures::kLayerSkin, Figures::kLayerHair);
  drawn(outfit, 3);
  // One draw of all three parts at key 3 takes 14 layers; the 50 draws after it go through keys 1
  // to 13 and must reuse them.
  size_t made = pool.madeCount();
  for (int i = 0; i < 50; ++i) drawn(outfit, 1 + i % 13);
  EXPECT_EQ(pool.madeCount(), made);
}

TEST(OutfitLayerModel, RankOfAKindOutsideTheOrderIsLengthPlusOne) {
  // The order for key 3 lists 8 kinds, so a kind missing from it ranks 8 + 1 = 9. Kind 5, the last
  // listed, has rank 7, and kinds 7 and 1 both come after it.
  const auto& order = OutfitLayerModel::layerOrderForAnimation(3);
  EXPECT_EQ(OutfitLayerModel::rankOf(3, order), 0);
  EXPECT_EQ(OutfitLayerModel::rankOf(5, order), 7);
  EXPECT_EQ(OutfitLayerModel::rankOf(7, order), 9);
  EXPECT_EQ(OutfitLayerModel::rankOf(1, order), 9);
}

}  // namespace
}  // namespace velmar::test
