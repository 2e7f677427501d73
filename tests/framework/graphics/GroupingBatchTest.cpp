/*
 * Checks a batch that gathers quads and reorders them so that those with one texture go out
 * together, while overlapping quads keep their order. It passes its output to a recording batch,
 * whose draws show the order and whose flushes show the number of calls and the state used. Quads
 * stay gathered until the buffer is full, a state setting really changes, or flush or end is
 * called, so the order is read after end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/RecordingBatch.h"

namespace fw {
namespace {

// Each quad is told apart in the output by its packed colour.
struct Placed {
  int texture;
  float x, y, w, h;
};

class GroupingBatchTest : public ::testing::Test {
 protected:
  std::shared_ptr<Texture> textures[4] = {Texture::sizeOnly(16, 16), Texture::sizeOnly(16, 16),
                                          Texture::sizeOnly(16, 16), Texture::sizeOnly(16, 16)};
  RecordingBatch target{100};

  // Draws the quads through a grouping batch; returns their indices in the
  // order the target got them.
  std::vector<uint32_t> drawAll(const std::vector<Placed>& quads, float cellSize = 64) {
    // Each quad's index goes in as its colour and is read back from the first corner. The target
    // keeps its records between calls, so a test that draws again clears them first.
    GroupingBatch grouping(target, cellSize);
    grouping.begin();
    for (size_t i = 0; i < quads.size(); ++i) {
      grouping.setPackedColor(static_cast<uint32_t>(i));
      const Placed& q = quads[i];
      grouping.draw(*textures[q.texture], q.x, q.y, q.w, q.h);
    }
    grouping.end();
    std::vector<uint32_t> order;
    for (const auto& draw : target.draws()) order.push_back(draw.corners[0].color);
    return order;
  }
};

TEST_F(GroupingBatchTest, OverlapDecidesWhatMayMoveAhead) {
  struct Case {
    std::string name;
    std::vector<Placed> quads;
    std::vector<uint32_t> expectedOrder;
    size_t expectedFlushes;
  };
  // In the sandwich, quad 2 covers part of quad 1, so it cannot join quad 0 and three calls
  // remain. In the waiting case, quad 2 spans x 55 to 65 over quad 1's 50 to 60 and must follow
  // it; quad 3 touches neither and goes out before quad 2.
  const std::vector<Case> cases = {
      {"apart: grouped by texture", {{0, 0, 0, 10, 10}, {1, 20, 0, 10, 10}, {0, 40, 0, 10, 10}}, {0, 2, 1}, 2},
      {"sandwich keeps its order",
       {{0, 0, 0, 10, 10}, {1, 5, 5, 10, 10}, {0, 8, 8, 10, 10}},
       {0, 1, 2},
       3},
      {"shared edge is no overlap", {{0, 0, 0, 10, 10}, {1, 10, 0, 10, 10}, {0, 0, 10, 10, 10}}, {0, 2, 1}, 2},
      {"same texture over itself stays in one call",
       {{0, 0, 0, 10, 10}, {0, 5, 5, 10, 10}, {1, 30, 30, 4, 4}, {0, 6, 6, 10, 10}},
       {0, 1, 3, 2},
       2},
      {"a later quad over the second texture waits for it",
       {{0, 0, 0, 10, 10}, {1, 50, 0, 10, 10}, {0, 55, 5, 10, 10}, {2, 100, 0, 10, 10}},
       {0, 1, 3, 2},
       4},
      {"far apart", {{0, 0, 0, 4, 4}, {1, 64 * 4096, 0, 4, 4}, {0, 64 * 8192, 0, 4, 4}}, {0, 2, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target.clearRecords();
    target.resetStats();
    EXPECT_EQ(drawAll(c.quads), c.expectedOrder);
    EXPECT_EQ(target.flushes().size(), c.expectedFlushes);
  }
}

TEST_F(GroupingBatchTest, SeededRandomQuadsKeepTheOrderOfEveryOverlappingPair) {
  for (uint32_t seed : {1u, 7u, 2024u}) {
    // At 8 a quad usually spans several cells; at 1000 the whole scene falls into a few. Neither
    // may change the order of overlapping quads.
    for (float cellSize : {8.0f, 64.0f, 1000.0f}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " cell " + std::to_string(cellSize));
      std::mt19937 random(seed);
      std::uniform_real_distribution<float> position(-50, 650);
      std::uniform_real_distribution<float> size(1, 90);
      std::uniform_int_distribution<int> texture(0, 3);
      std::vector<Placed> quads;
      for (int i = 0; i < 1500; ++i) {
        // Whole-pixel positions make touching edges common.
        quads.push_back({texture(random), std::round(position(random)), std::round(position(random)),
                         std::round(size(random)), std::round(size(random))});
      }
      // Spans -100 to 800, while the random quads lie within -50 to 740, so it must follow them
      // all and the next quad must follow it.
      quads.push_back({1, -100, -100, 900, 900});  // a full-screen overlay
      quads.push_back({2, 300, 300, 10, 10});
      target.clearRecords();
      std::vector<uint32_t> order = drawAll(quads, cellSize);

      ASSERT_EQ(order.size(), quads.size());
      // The size marks an index not seen yet. With as many draws as quads, seeing every index also
      // rules out doubles.
      std::vector<size_t> positionOf(quads.size(), quads.size());
      for (size_t i = 0; i < order.size(); ++i) positionOf[order[i]] = i;
      for (size_t i = 0; i < quads.size(); ++i) ASSERT_LT(positionOf[i], quads.size()) << "quad " << i << " lost";
      for (size_t i = 0; i < quads.size(); ++i) {
        for (size_t j = i + 1; j < quads.size(); ++j) {
          const Placed& a = quads[i];
          const Placed& b = quads[j];
          // Strict comparisons: a quad ending at 10 and one starting at 10 do not overlap.
          bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
          if (overlap) {
            ASSERT_LT(positionOf[i], positionOf[j]) << "quads " << i << " and " << j;
          }
        }
      }
      // Grouping pays: far fewer calls than texture switches in the input.
      EXPECT_LT(target.flushes().size(), quads.size() / 4);
    }
  }
}

TEST_F(GroupingBatchTest, QuadsWithoutFiniteCornersKeepTheirPlace) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Placed> quads = {{0, 0, 0, 10, 10}, {1, nan, 0, 10, 10}, {0, 100, 100, 10, 10},
                               {2, 0, 0, inf, 10}, {0, 200, 200, 10, 10}};
  // Quads 0, 2 and 4 share a texture and lie apart, yet are not joined. Comparisons with NaN are
  // false, so a plain overlap test would let others move past quad 1; such quads act as barriers
  // instead.
  EXPECT_EQ(drawAll(quads), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(GroupingBatchTest, StateChangesSendWhatWasGatheredFirst) {
  GroupingBatch grouping(target);
  Matrix4 other;
  other.setToOrtho2D(0, 0, 10, 10);
  grouping.begin();
  grouping.draw(*textures[0], 0, 0, 10, 10);
  grouping.draw(*textures[1], 50, 0, 10, 10);
  grouping.setBlendMode(BlendMode::Additive);
  grouping.setBlendMode(BlendMode::Additive);  // unchanged: nothing goes out
  grouping.draw(*textures[0], 0, 0, 10, 10);
  grouping.setProjectionMatrix(other);
  grouping.draw(*textures[0], 0, 0, 10, 10);
  grouping.disableBlending();
  grouping.draw(*textures[1], 0, 0, 10, 10);
  grouping.flush();
  // Two calls for the two textures before the blend change, one before the new projection, one
  // before blending goes off and one from flush.
  EXPECT_EQ(target.flushes().size(), 5u);
  grouping.enableBlending();
  grouping.setTransformMatrix(other);
  grouping.draw(*textures[1], 0, 0, 10, 10);
  grouping.end();

  const auto& flushes = target.flushes();
  ASSERT_EQ(flushes.size(), 6u);
  EXPECT_EQ(flushes[0].blendMode, BlendMode::Normal);
  EXPECT_EQ(flushes[1].blendMode, BlendMode::Normal);
  EXPECT_EQ(flushes[2].blendMode, BlendMode::Additive);
  EXPECT_FALSE(flushes[2].projection == other);
  EXPECT_TRUE(flushes[3].projection == other);
  EXPECT_FALSE(flushes[4].blending);
  EXPECT_TRUE(flushes[5].blending);
  EXPECT_TRUE(flushes[5].transform == other);
  EXPECT_EQ(grouping.getStats().drawCalls, 6);
}

TEST_F(GroupingBatchTest, AFullGatheringBufferGoesOutInOrder) {
  // Three quads fill the buffer: 0, 1, 2 go out as 0, 2, 1, then 3, 4, 5 as 3, 5, 4, and 6 at the
  // end. Quad 4 shares a texture with 0 and 2 but comes too late to join them.
  GroupingBatch grouping(target, 64, 3);
  grouping.begin();
  for (int i = 0; i < 7; ++i) {
    grouping.setPackedColor(static_cast<uint32_t>(i));
    grouping.draw(*textures[i % 2], 100.0f * static_cast<float>(i), 0, 10, 10);
  }
  grouping.end();
  std::vector<uint32_t> order;
  for (const auto& draw : target.draws()) order.push_back(draw.corners[0].color);
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 2, 1, 3, 5, 4, 6}));
}

TEST_F(GroupingBatchTest, ABadGridIsRefused) {
  EXPECT_THROW(GroupingBatch(target, 0), std::invalid_argument);
  // NaN fails every ordered comparison, so a check for a size <= 0 alone would let it through.
  EXPECT_THROW(GroupingBatch(target, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW(GroupingBatch(target, 64, 0), std::invalid_argument);
}

}  // namespace
}  // namespace fw
