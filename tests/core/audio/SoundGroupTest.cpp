/*
 * Checks how SoundGroup adds up variant weights and draws variants in proportion to them. groupOf
 * builds a group from plain weights, and histogram counts many picks from a seeded generator, so
 * the shares can be compared with expected ones and come out the same on every run.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/SoundGroup.h"

namespace velmar {
namespace {

SoundGroup groupOf(const std::vector<int>& weights) {
  SoundGroup group(5);
  for (int weight : weights) {
    SoundVariant variant;
    variant.weight = weight;
    group.add(variant);
  }
  return group;
}

// How often each variant is picked over many seeded draws.
std::vector<int> histogram(const SoundGroup& group, int draws, uint64_t seed = 42) {
  AudioRandom random(seed);
  std::vector<int> counts(group.getVariants().size(), 0);
  for (int i = 0; i < draws; ++i) {
    const SoundVariant* picked = group.pick(random);
    // pick returns a pointer into the group's own variant list, so subtracting the start of the
    // list gives the index.
    counts[static_cast<size_t>(picked - group.getVariants().data())]++;
  }
  return counts;
}

TEST(SoundGroupTest, WeightsAddUpAndNegativesCountAsZero) {
  EXPECT_EQ(groupOf({3, 1}).getWeightSum(), 4);
  EXPECT_EQ(groupOf({-20, 5}).getWeightSum(), 5);
  EXPECT_EQ(groupOf({-20, 5}).getVariants()[0].weight, 0);
  int big = std::numeric_limits<int>::max();
  // The sum stops at the largest int instead of overflowing.
  EXPECT_EQ(groupOf({big, big}).getWeightSum(), big);
}

TEST(SoundGroupTest, PicksByWeight) {
  struct Case {
    std::vector<int> weights;
    std::vector<double> expectedShare;
  };
  // When all weights are zero the draw is even; next to a positive weight, a zero or negative one
  // is never picked.
  const Case cases[] = {
      {{3, 1}, {0.75, 0.25}},
      {{0, 0}, {0.5, 0.5}},
      {{0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}},
      {{0, 5}, {0.0, 1.0}},
      {{5, 0}, {1.0, 0.0}},
      {{100, 100, 200}, {0.25, 0.25, 0.5}},
      {{-3, 1}, {0.0, 1.0}},
  };
  const int draws = 8000;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.weights));
    auto counts = histogram(groupOf(c.weights), draws);
    for (size_t i = 0; i < counts.size(); ++i) {
      // With 8000 draws the standard deviation of a share is at most about 0.006, so 0.03 leaves
      // ample room.
      EXPECT_NEAR(counts[i] / double(draws), c.expectedShare[i], 0.03) << "variant " << i;
    }
  }
}

TEST(SoundGroupTest, OneVariantIsAlwaysPickedAndNoneGivesNothing) {
  AudioRandom random(1);
  auto single = groupOf({0});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(single.pick(random), &single.getVariants()[0]);
  EXPECT_EQ(SoundGroup(3).pick(random), nullptr);
}

TEST(SoundGroupTest, SameSeedSamePicks) {
  auto group = groupOf({1, 2, 3, 4});
  EXPECT_EQ(histogram(group, 500, 9), histogram(group, 500, 9));
}

}  // namespace
}  // namespace velmar
