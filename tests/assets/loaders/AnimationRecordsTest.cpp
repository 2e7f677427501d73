#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "assets/OutfitAnimationSet.h"
#include "assets/OutfitDefinition.h"

namespace velmar {
namespace {

using ::testing::ElementsAre;

// An outfit's and a creature's animations view arrays their record owns.
// These records are built once and then moved into the loaders' maps: the
// views must follow every move, and a record built from bad numbers must
// stay inside its arrays.

OutfitAnimation::Layer layer(int mo) {
  OutfitAnimation::Layer made;
  made.mo = mo;
  return made;
}

OutfitAnimationSet::ClipFrames clip(int number, size_t firstFrame, size_t frameCount) {
  OutfitAnimationSet::ClipFrames made;
  made.number = number;
  made.firstFrame = firstFrame;
  made.frameCount = frameCount;
  return made;
}

std::vector<int> moValues(std::span<const OutfitAnimation::Layer> layers) {
  std::vector<int> out;
  for (const auto& l : layers) out.push_back(l.mo);
  return out;
}

// Animation 3: frames 1 (mo 1, 2) and 2 (mo 3); animation 2: one frame
// (mo 4) given first, then again as a later copy (mo 5) that wins.
OutfitDefinition sampleOutfit(int id) {
  std::vector<OutfitAnimation::Layer> layers{layer(1), layer(2), layer(3), layer(4), layer(5)};
  std::vector<OutfitAnimation::Slot> slots{{0, 2}, {2, 1}, {3, 1}, {4, 1}};
  std::vector<float> times{0.1f, 0.1f, 0.1f, 0.1f};
  return OutfitDefinition(id, std::move(layers), std::move(slots), std::move(times),
                          {{3, 0, 2}, {2, 2, 1}, {2, 3, 1}});
}

TEST(AnimationRecordsTest, OutfitAnimationsAreSortedAndTheLastOfANumberCounts) {
  OutfitDefinition outfit = sampleOutfit(7);
  ASSERT_EQ(outfit.animations().size(), 2u);
  EXPECT_EQ(outfit.animations()[0].first, 2);
  EXPECT_EQ(outfit.animations()[1].first, 3);
  EXPECT_THAT(moValues(outfit.getAnimation(2)->frame(0)), ElementsAre(5));
  EXPECT_THAT(moValues(outfit.getAnimation(3)->frame(0)), ElementsAre(1, 2));
  EXPECT_THAT(moValues(outfit.getAnimation(3)->getLayersAt(0.15f)), ElementsAre(3));
  EXPECT_EQ(outfit.getAnimation(4), nullptr);
}

TEST(AnimationRecordsTest, ViewsFollowTheirRecordThroughMoves) {
  std::map<int, OutfitDefinition> outfits;
  std::map<int, OutfitAnimationSet> sets;
  for (int round = 0; round < 3; ++round) {
    // A key seen before is assigned over: the old arrays go, the new stay.
    outfits.insert_or_assign(1, sampleOutfit(round));
    std::vector<SpriteAnimation::Frame> frames(3);
    for (int i = 0; i < 3; ++i) {
      frames[i].offset = fw::Vector2(static_cast<float>(10 * round + i), 0);
      frames[i].time = 0.1f;
    }
    sets.insert_or_assign(1, OutfitAnimationSet(round, std::move(frames), {clip(6, 0, 2), clip(7, 2, 1)}));
  }
  // And a vector that grows moves what it holds.
  std::vector<OutfitDefinition> grown;
  for (int i = 0; i < 20; ++i) grown.push_back(sampleOutfit(i));

  EXPECT_THAT(moValues(outfits.at(1).getAnimation(3)->frame(1)), ElementsAre(3));
  for (const OutfitDefinition& outfit : grown) EXPECT_THAT(moValues(outfit.getAnimation(2)->frame(0)), ElementsAre(5));
  const OutfitAnimationSet& set = sets.at(1);
  EXPECT_EQ(set.getId(), 2);
  EXPECT_EQ(set.animation(6)->frames().size(), 2u);
  EXPECT_FLOAT_EQ(set.getOffsetAt(6, 0.15f).x, 21.0f);
  EXPECT_FLOAT_EQ(set.getOffsetAt(7, 0.0f).x, 22.0f);
}

TEST(AnimationRecordsTest, NumbersOutsideTheArraysGiveEmptyFramesNotReadsPastThem) {
  std::vector<OutfitAnimation::Layer> layers{layer(1), layer(2)};
  // A slot past the layers, one running over their end, and an animation
  // whose frames run past the slots.
  std::vector<OutfitAnimation::Slot> slots{{5, 1}, {1, 4}, {0, 1}};
  OutfitDefinition outfit(1, std::move(layers), std::move(slots), {0.1f, 0.1f, 0.1f}, {{2, 0, 3}, {3, 2, 9}, {4, 9, 1}});
  const OutfitAnimation* two = outfit.getAnimation(2);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->frame(0).empty());
  EXPECT_TRUE(two->frame(1).empty());
  EXPECT_THAT(moValues(two->frame(2)), ElementsAre(1));
  EXPECT_EQ(outfit.getAnimation(3)->frameCount(), 1u);
  EXPECT_EQ(outfit.getAnimation(4)->frameCount(), 0u);
  EXPECT_TRUE(outfit.getAnimation(4)->getLayersAt(1.0f).empty());

  std::vector<SpriteAnimation::Frame> frames(2);
  OutfitAnimationSet set(1, std::move(frames), {clip(6, 1, 5), clip(7, 4, 1), clip(6, 0, 1), clip(6, 0, 2)});
  EXPECT_EQ(set.animations().size(), 2u);
  EXPECT_EQ(set.animation(6)->frames().size(), 2u) << "the last clip of a number counts";
  EXPECT_EQ(set.animation(7)->frames().size(), 0u);
  EXPECT_EQ(set.getFrameAt(7, 0.0f), nullptr);
}

}  // namespace
}  // namespace velmar
