/*
 * Checks which animation frame an aura shows at a given wall time and where its back and front
 * halves land in the batch. The first test feeds plain numbers to the static frame arithmetic. The
 * fixture tests write a small aura pack to disk, reload the graphics and draw under a manual
 * clock. One helper runs a whole begin, draw and end cycle and returns the single recorded draw,
 * whose texture coordinate gives back the frame number.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "assets/AuraLoader.h"
#include "framework/core/Clock.h"
#include "packgen/PackGenerator.h"
#include "render/AuraRenderer.h"

namespace velmar::test {
namespace {

TEST(AuraRenderer, FrameOfTheHourlyClock) {
  struct Case {
    int64_t wallMillis;
    float frameTime;
    int frames;
    int expected;
  };
  // The first row traced: 3,599,950 ms is 3599.95 s, which holds 35,999 whole steps of 0.1 s, and
  // 35,999 modulo 4 is 3.
  const Case cases[] = {
      {3'599'950, 0.1f, 4, 3},            // 35999 steps
      {3'600'000, 0.1f, 4, 0},            // the clock wraps to 0
      {7'200'000 + 250, 0.1f, 4, 2},      // every hour alike
      {3'599'950, 0.0f, 4, 0},            // ms 0: no division by zero
      {3'599'950, -0.005f, 4, 0},         // ms -5: no negative index
      {1234, 0.083f, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AuraRenderer::frameIndex(AuraRenderer::clockSeconds(c.wallMillis), c.frameTime, c.frames), c.expected)
        << c.wallMillis << " ms, frame time " << c.frameTime;
  }
}

class AuraRendererTest : public RenderFixture {
 protected:
  void SetUp() override {
    // Aura 1: 4 frames of 100 ms; 2: ms 0; 3: ms -5. Back frames 8 wide,
    // front frames 6 wide, frame n at x = 8 n in the sheet.
    std::string doc = "<root><auras>";
    for (auto [id, ms] : {std::pair{1, 100}, {2, 0}, {3, -5}}) {
      doc += "<aura id=\"" + std::to_string(id) + "\" file=\"a.png\" ms=\"" + std::to_string(ms) + "\">";
      for (int f = 0; f < 4; ++f) {
        doc += "<b p=\"" + std::to_string(8 * f) + ",0\" s=\"8,8\" o=\"1,2\"/>";
        doc += "<f p=\"" + std::to_string(8 * f) + ",8\" s=\"6,5\" o=\"-3,4\"/>";
      }
      doc += "</aura>";
    }
    doc += "</auras></root>";
    // Both pack files have to be on disk before the reload below, or there would be no auras to
    // load.
    packgen::PackGenerator::writeText(data() / "pack46" / "46.xml", doc);
    packgen::PackGenerator::writeSheet(data() / "pack46" / "a.png", 4, 2, 8, 3);
    reloadGraphics();
    ASSERT_TRUE(Assets::getAuraLoader());
  }
  // The frame drawn (by its sheet x) and the whole draw.
  fw::RecordingBatch::Draw drawOne(int id, bool front, int64_t wallMillis) {
    fw::ManualClock clock(wallMillis);
    fw::ScopedClockOverride useClock(clock);
    fw::RecordingBatch batch;
    batch.begin();
    if (front) {
      AuraRenderer::drawFront(batch, id, 100.4f, 200.5f);
    } else {
      AuraRenderer::drawBehind(batch, id, 100.4f, 200.5f);
    }
    batch.end();
    // gtest's ASSERT macros need a void function, so this only records the failure; the next line
    // then returns a default draw rather than index an empty list.
    EXPECT_EQ(batch.draws().size(), 1u);
    return batch.draws().empty() ? fw::RecordingBatch::Draw{} : batch.draws()[0];
  }
  // The sheet is 32 pixels wide, so u times 32 is the pixel and dividing by 8 gives the frame. The
  // added 0.5 makes the cast round: u = 0.75 gives 3.
  static int frameOf(const fw::RecordingBatch::Draw& draw) { return static_cast<int>(draw.info.u * 32 / 8 + 0.5f); }
};

TEST_F(AuraRendererTest, DrawsTheFrameOfTheClockAtTheFlippedPlacement) {
  auto back = drawOne(1, false, 3'599'950);
  EXPECT_EQ(frameOf(back), 3);
  // (x + 1, y + 2 + 8) rounded, height -8.
  EXPECT_EQ(back.info.x, 101);
  EXPECT_EQ(back.info.y, 211);
  EXPECT_EQ(back.info.width, 8);
  EXPECT_EQ(back.info.height, -8);
  EXPECT_EQ(frameOf(drawOne(1, false, 3'600'000)), 0);
  // 150 ms into the new hour is one whole step, so frame 1. The front offset is (-3, 4) and its
  // height 5: 97.4 rounds to 97, and 200.5 + 4 + 5 = 209.5 to 210.
  auto front = drawOne(1, true, 3'600'150);
  EXPECT_EQ(frameOf(front), 1);
  EXPECT_EQ(front.info.x, 97);
  EXPECT_EQ(front.info.y, 210);
  EXPECT_EQ(front.info.height, -5);
  EXPECT_EQ(frameOf(drawOne(2, true, 3'599'950)), 0) << "ms 0";
  EXPECT_EQ(frameOf(drawOne(3, false, 3'599'950)), 0) << "ms -5";
}

TEST_F(AuraRendererTest, NothingForIdsBelowOneOrUnknown) {
  fw::RecordingBatch batch;
  batch.begin();
  for (int id : {0, -1, 99}) {
    AuraRenderer::drawBehind(batch, id, 0, 0);
    AuraRenderer::drawFront(batch, id, 0, 0);
  }
  batch.end();
  EXPECT_TRUE(batch.draws().empty());
}

}  // namespace
}  // namespace velmar::test
