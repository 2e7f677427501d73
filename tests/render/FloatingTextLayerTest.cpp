/*
 * Checks the floating labels and icons: how age turns into rise, fade and scale, when entries go,
 * and which quads reach the batch. The static functions are tested with plain numbers; the other
 * tests add entries with a start time, then draw at a chosen time into a recording batch. The
 * caller passes the time in, so no test waits on a clock. Expired entries are removed while
 * drawing, so a test must draw before it looks at what is left.
 */
#include <gtest/gtest.h>

#include "core/ClientSettings.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/RecordingBatch.h"
#include "glyphs/BoxGlyphSource.h"
#include "render/FloatingTextLayer.h"

namespace velmar {
namespace {

const std::vector<fw::TextureRegion>& testIcons() {
  static const std::vector<fw::TextureRegion> icons{fw::TextureRegion(fw::Texture::sizeOnly(16, 16))};
  return icons;
}

class FloatingTextLayerTest : public ::testing::Test {
 protected:
  FloatingTextLayerTest() {
    settings.setTileSize(64);
    settings.setPlayerPosition(10, 10, 7);
    // The first draw takes the floor (a floor change drops every entry).
    drawAt(0);
  }
  // The returned reference is into the fixture's batch, so the next call overwrites what it shows;
  // a test that needs two frames at once must copy the first.
  const std::vector<fw::RecordingBatch::Draw>& drawAt(float now) {
    batch.clearRecords();
    batch.begin();
    layer.draw(batch, camera, settings, now);
    batch.end();
    return batch.draws();
  }

  ClientSettings settings{ClientConfig::defaults()};
  std::shared_ptr<fw::BitmapFont> font = fw::test::boxFont();
  FloatingTextLayer layer{font, &testIcons};
  fw::OrthographicCamera camera;
  fw::RecordingBatch batch;
};

TEST_F(FloatingTextLayerTest, AgeGivesRiseFadeAndPop) {
  struct Case {
    float age, alpha, scale;
  };
  // The scale peaks at 0.08 s and is back to 1 at 0.16 s. The fade runs from 0.88 s to 1.1 s, so
  // 0.99 s is half way: (1.1 - 0.99) / 0.22 = 0.5.
  const Case cases[] = {
      {0, 1, 1}, {0.08f, 1, 1.18f}, {0.16f, 1, 1}, {0.5f, 1, 1}, {0.88f, 1, 1}, {0.99f, 0.5f, 1}, {1.1f, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FloatingTextLayer::alphaAt(c.age), c.alpha, 1e-4) << c.age;
    EXPECT_NEAR(FloatingTextLayer::scaleAt(c.age), c.scale, 1e-4) << c.age;
  }
  EXPECT_EQ(FloatingTextLayer::scaleAt(0.16f), 1.0f) << "exactly 1 once the pop is over";
  EXPECT_NEAR(FloatingTextLayer::riseAt(0.65f, 64), 0.45f * 64, 1e-3);
  EXPECT_NEAR(FloatingTextLayer::riseAt(1.0f, 64), 0.45f * 64, 1e-3) << "held after 0.65 s";
  // Halves go up, not away from zero: floor(2.5 + 0.5) = 3 and floor(-2.5 + 0.5) = -2.
  EXPECT_EQ(FloatingTextLayer::roundToPixel(2.5f), 3);
  EXPECT_EQ(FloatingTextLayer::roundToPixel(-2.5f), -2);
}

TEST_F(FloatingTextLayerTest, AnEntryLivesOnePointOneSeconds) {
  layer.addText(100, 200, 2, "12", 5.0f);
  EXPECT_FALSE(drawAt(6.09f).empty());
  EXPECT_EQ(layer.entries().size(), 1u);
  EXPECT_TRUE(drawAt(6.1f).empty());
  EXPECT_TRUE(layer.entries().empty());
}

TEST_F(FloatingTextLayerTest, EmptyTextsAreIgnoredAndAFloorChangeDropsEverything) {
  layer.addText(0, 0, 2, std::nullopt, 0);
  layer.addText(0, 0, 2, "", 0);
  EXPECT_TRUE(layer.entries().empty());
  layer.addText(0, 0, 2, "a", 0);
  drawAt(0.1f);
  // Its age is 0 at the next draw, so only the floor change from 7 to 6 can explain its removal.
  layer.addText(0, 0, 2, "fresh", 0.1f);
  settings.setPlayerPosition(10, 10, 6);
  EXPECT_TRUE(drawAt(0.1f).empty());
  EXPECT_TRUE(layer.entries().empty());
}

TEST_F(FloatingTextLayerTest, IconCodes) {
  struct Case {
    std::string text;
    bool icon;
  };
  const Case cases[] = {
      {"\xEE\x80\x81", true},       // icon 0
      {"\xEE\x80\x80", false},      // 128: drawn as text
      {"\xEE\x80\x82", false},      // icon 1 is past the list
      {"x\xEE\x80\x81", false},     // not the whole text
      {"\xEE\x81\x81", false},
  };
  for (const Case& c : cases) EXPECT_EQ(layer.iconForCode(c.text).has_value(), c.icon) << c.text.size();
  layer.addText(100, 200, 3, "\xEE\x80\x81", 0);
  EXPECT_EQ(layer.entries()[0].width, 0);
  const auto& draws = drawAt(0.5f);
  ASSERT_EQ(draws.size(), 1u);
  // size = 0.32 tile; centred on x, raised by the rise, flipped.
  float size = 64 * 0.32f;
  float rise = FloatingTextLayer::riseAt(0.5f, 64);
  EXPECT_FLOAT_EQ(draws[0].info.width, size);
  EXPECT_FLOAT_EQ(draws[0].info.height, -size);
  // The size is 64 * 0.32 = 20.48, so x is 100 - 10.24 = 89.76, rounded to 90.
  EXPECT_FLOAT_EQ(draws[0].info.x, FloatingTextLayer::roundToPixel(100 - size / 2));
  EXPECT_FLOAT_EQ(draws[0].info.y, FloatingTextLayer::roundToPixel(200 - rise) + size);
}

TEST_F(FloatingTextLayerTest, ShadowEightOutlinesInOrderThenTheText) {
  layer.addText(100, 200, 2, "A", 0);
  const auto& draws = drawAt(0.5f);
  ASSERT_EQ(draws.size(), 10u);
  // In the mirrored frame about the anchor (ax, ay); the world y is 2 ay - y.
  float width = layer.entries()[0].width;
  float ax = FloatingTextLayer::roundToPixel(100 - width / 2);
  float ay = FloatingTextLayer::roundToPixel(200 - FloatingTextLayer::riseAt(0.5f, 64));
  // Entry 0 is the shadow, 1 to 8 are the outlines and 9 is the text, which comes last so that it
  // stays on top.
  const float steps[10][2] = {{1, -1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}};
  // Draw 9 has no step, so it gives the glyph's own offset inside the font; subtracting that
  // leaves just the step of each other draw.
  float glyphX = draws[9].info.x - ax;
  float glyphY = (2 * ay - draws[9].info.y);  // the glyph's mirrored y at (ax, ay)
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(draws[i].info.x - glyphX, ax + steps[i][0]) << i;
    EXPECT_FLOAT_EQ(2 * ay - draws[i].info.y - glyphY, steps[i][1]) << i;
    EXPECT_LT(draws[i].info.height, 0) << "mirrored into the y-down world";
  }
  EXPECT_NEAR(draws[0].color.a, 0.55f, 1e-2);
  EXPECT_EQ(draws[0].color.r, 0);
  for (int i = 1; i < 9; ++i) EXPECT_NEAR(draws[i].color.a, 0.9f, 1e-2) << i;
  EXPECT_EQ(draws[9].color, fw::Color(1, 0, 0, 1));
  // Both colours must be white again, or whatever is drawn next with the same batch or font would
  // be tinted.
  EXPECT_EQ(batch.getColor(), fw::Color(1, 1, 1, 1));
  EXPECT_EQ(font->getColor(), fw::Color(1, 1, 1, 1));
}

TEST_F(FloatingTextLayerTest, KindColours) {
  struct Case {
    int kind;
    fw::Color colour;
  };
  const Case cases[] = {{0, {1, 1, 1, 1}},        {1, {1, 1, 1, 1}},     {12, {1, 1, 1, 1}},
                        {2, {1, 0, 0, 1}},        {3, {0, 1, 0, 1}},     {4, {1, 0.35f, 0.12f, 1}},
                        {5, {0.35f, 0.7f, 1, 1}}, {6, {1, 0.9f, 0.2f, 1}}, {7, {1, 0.96f, 0.6f, 1}},
                        {8, {0.72f, 0.45f, 1, 1}}, {9, {1, 0.78f, 0.16f, 1}}};
  for (const Case& c : cases) EXPECT_EQ(FloatingTextLayer::colorForKind(c.kind), c.colour) << c.kind;
}

TEST_F(FloatingTextLayerTest, AHundredLabelsAreOneDrawCallPerFontPage) {
  // Ten quads a glyph: a batch that holds them all.
  fw::RecordingBatch large(4000);
  for (int i = 0; i < 100; ++i) layer.addText(static_cast<float>(i * 10), 300, 2 + i % 8, std::to_string(i), 0);
  large.begin();
  layer.draw(large, camera, settings, 0.5f);
  large.end();
  // The numbers 0 to 9 have one glyph and 10 to 99 have two, so 190 glyphs at ten quads make 1900,
  // under the capacity of 4000. The kinds run from 2 to 9, so a change of colour must not start a
  // new draw call.
  EXPECT_EQ(large.draws().size(), 10u * (10 + 2 * 90));
  EXPECT_EQ(large.getStats().drawCalls, font->getPageCount());
}

}  // namespace
}  // namespace velmar
