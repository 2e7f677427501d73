#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "framework/core/FileHandle.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/RecordingBatch.h"

namespace fw {
namespace {

std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FontLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontParameters params;
    params.size = 16;
    font = generator.generateFont(params);
  }
  FreeTypeFontGenerator generator{readFile(VELMAR_TEST_FONT), "DejaVuSans.ttf"};
  std::shared_ptr<BitmapFont> font;

  size_t glyphCount(const GlyphLayout& layout) {
    size_t n = 0;
    for (const auto& run : layout.runs) n += run.glyphs.size();
    return n;
  }
};

TEST_F(FontLayoutTest, MetricsAtPixelSize) {
  EXPECT_NEAR(font->getLineHeight(), 19, 1);
  EXPECT_NEAR(font->getCapHeight(), 12, 1);
  EXPECT_GT(font->getAscent(), font->getCapHeight());
  EXPECT_LT(font->getDescent(), 0);
}

TEST_F(FontLayoutTest, GlyphsAreMadeOnFirstUseWithoutACharacterSet) {
  EXPECT_EQ(font->getPageCount(), 0);
  GlyphLayout layout(*font, "Ωж");  // outside any Latin preset
  EXPECT_EQ(glyphCount(layout), 2u);
  EXPECT_EQ(font->getPageCount(), 1);
  EXPECT_GT(layout.width, 10);
}

TEST_F(FontLayoutTest, HeightCountsLinesAndWidthTheLongestLine) {
  GlyphLayout one(*font, "Hello");
  GlyphLayout three(*font, "Hello\nHello world\nx");
  EXPECT_FLOAT_EQ(one.height, font->getCapHeight());
  EXPECT_FLOAT_EQ(three.height, font->getCapHeight() + 2 * font->getLineHeight());
  GlyphLayout longest(*font, "Hello world");
  EXPECT_FLOAT_EQ(three.width, longest.width);
  EXPECT_FLOAT_EQ(three.runs[1].y, -font->getCapHeight() - font->getLineHeight());
}

TEST_F(FontLayoutTest, WrapsAtSpacesAndAligns) {
  GlyphLayout word(*font, "wrapping");
  float target = word.width * 1.5f;
  GlyphLayout layout;
  layout.setText(*font, "wrapping wrapping wrapping", Color::WHITE, target, Align::center, true);
  EXPECT_EQ(layout.runs.size(), 3u);
  EXPECT_LE(layout.width, target);
  EXPECT_NEAR(layout.runs[0].x, (target - word.width) / 2, 0.5f);

  layout.setText(*font, "wrapping", Color::WHITE, target, Align::right, false);
  EXPECT_NEAR(layout.runs[0].x, target - word.width, 0.5f);

  // A word longer than the width is broken rather than overflowing.
  layout.setText(*font, "wrappingwrappingwrapping", Color::WHITE, target, Align::left, true);
  EXPECT_GE(layout.runs.size(), 2u);
  EXPECT_LE(layout.width, target);
}

// Measuring without the runs gives the size the layout itself has: labels
// take their preferred size from it.
TEST_F(FontLayoutTest, AMeasureIsTheSizeOfTheLayout) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    bool markup;
  };
  const Case cases[] = {
      {"AVATAR To", 0, false, false},
      {"two\nlines, the second longer", 0, false, false},
      {"wrapped at spaces and aligned", 70, true, false},
      {"Averylongwordthatmustbebroken here", 50, true, false},
      {"\n\nempty lines\n", 80, true, false},
      {"[RED]red[] and [#00ff00]green[] words", 60, true, true},
      {"[RED]kept as text", 0, false, false},
      {"tab\there", 0, false, false},
      {"", 40, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GlyphLayout layout;
    layout.markup = c.markup;
    layout.setText(*font, c.text, Color(1, 1, 1, 1), c.width, Align::left, c.wrap);
    const GlyphLayout::Extent extent = GlyphLayout::measure(*font, c.text, c.width, c.wrap, c.markup);
    EXPECT_FLOAT_EQ(extent.width, layout.width);
    EXPECT_FLOAT_EQ(extent.height, layout.height);
  }
}

TEST_F(FontLayoutTest, TruncateAppendsTheEllipsisWithinTheWidth) {
  GlyphLayout full(*font, "A long line of text that will not fit");
  float target = full.width / 2;
  GlyphLayout layout;
  layout.setText(*font, "A long line of text that will not fit", Color::WHITE, target, Align::left, false, "...");
  EXPECT_LE(layout.width, target);
  const auto& last = layout.runs.back();
  EXPECT_EQ(last.glyphs.back()->id, static_cast<uint32_t>('.'));
  GlyphLayout fits;
  fits.setText(*font, "short", Color::WHITE, full.width, Align::left, false, "...");
  EXPECT_EQ(glyphCount(fits), 5u);
}

TEST_F(FontLayoutTest, TruncatingAVeryLongTextKeepsTheLongestPrefixThatFits) {
  // A name as long as a server string can be: one placement, not one per glyph.
  const std::string text(65'000, 'W');
  GlyphLayout one(*font, "W");
  GlyphLayout dots(*font, "...");
  const float target = one.width * 10.5f + dots.width;
  GlyphLayout layout;
  layout.setText(*font, text, Color::WHITE, target, Align::left, false, "...");
  EXPECT_LE(layout.width, target);
  EXPECT_GE(glyphCount(layout), 11u);
  EXPECT_LE(glyphCount(layout), 13u);
  GlyphLayout shortOne;
  shortOne.setText(*font, std::string(12, 'W'), Color::WHITE, target, Align::left, false, "...");
  EXPECT_EQ(glyphCount(layout), glyphCount(shortOne)) << "the same cut as a short text of that width";
}

TEST_F(FontLayoutTest, ColourMarkupWhenEnabled) {
  font->getData().markupEnabled = true;
  GlyphLayout layout;
  layout.setText(*font, "a[#ff0000]b[RED]c[]d[]e[[f[unknown]g", Color::WHITE, 0, Align::left, false);
  std::string text;
  std::vector<Color> colours;
  for (const auto& run : layout.runs) {
    for (const Glyph* g : run.glyphs) {
      text += static_cast<char>(g->id);
      colours.push_back(run.color);
    }
  }
  EXPECT_EQ(text, "abcde[f[unknown]g");
  EXPECT_EQ(colours[0], Color::WHITE);
  EXPECT_EQ(colours[1], Color::RED);
  EXPECT_EQ(colours[2], Color::RED);
  EXPECT_EQ(colours[3], Color::RED) << "[] pops one level";
  EXPECT_EQ(colours[4], Color::WHITE);
  EXPECT_EQ(colours.back(), Color::WHITE);

  layout.setText(*font, "[#00ff0080]x", Color::WHITE, 0, Align::left, false);
  EXPECT_EQ(layout.runs[0].color, Color::fromRgba8888(0x00ff0080));

  font->getData().markupEnabled = false;
  layout.setText(*font, "[RED]x", Color::WHITE, 0, Align::left, false);
  EXPECT_EQ(glyphCount(layout), 6u) << "markup off: tags are text";
}

TEST_F(FontLayoutTest, TheScaleIsSharedByEveryTextOfTheFont) {
  GlyphLayout before(*font, "Scaled");
  std::shared_ptr<BitmapFont> sameFont = font;
  sameFont->getData().setScale(2);
  GlyphLayout after(*font, "Scaled");
  EXPECT_NEAR(after.width, before.width * 2, 1);
  EXPECT_FLOAT_EQ(font->getLineHeight(), 2 * sameFont->getData().unscaled().lineHeight);
  EXPECT_THROW(font->getData().setScale(0), std::invalid_argument);
}

TEST_F(FontLayoutTest, MalformedTextIsLaidOutWithoutFailing) {
  GlyphLayout layout(*font, std::string("ok\xff\xfe\xc3", 5));
  EXPECT_GE(glyphCount(layout), 2u);
  layout.setText(*font, "");
  EXPECT_EQ(layout.width, 0);
  EXPECT_TRUE(layout.runs.empty());
}

TEST(FreeTypeFontGeneratorTest, AFileThatIsNotAFontIsAClearError) {
  std::vector<uint8_t> notAFont(2000, 0x42);
  try {
    FreeTypeFontGenerator generator(notAFont, "fonts/ui_default.ttf");
    FAIL() << "accepted garbage";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts/ui_default.ttf"), std::string::npos);
  }
  EXPECT_THROW(FreeTypeFontGenerator({}, "empty.ttf"), FontError);
  try {
    FreeTypeFontGenerator missing(FileHandle("fonts/none.ttf", FileType::Local, "/nonexistent-root"));
    FAIL() << "opened a missing file";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts/none.ttf"), std::string::npos) << e.what();
  }
  FreeTypeFontGenerator generator(readFile(VELMAR_TEST_FONT), "DejaVuSans.ttf");
  FontParameters params;
  params.size = 0;
  EXPECT_THROW(generator.generateFont(params), FontError);
}

TEST_F(FontLayoutTest, IntegerPositionsPutEveryGlyphOnWholePixels) {
  auto cornersOf = [&](bool integer) {
    font->setUseIntegerPositions(integer);
    RecordingBatch batch;
    batch.begin();
    font->draw(batch, "Wavy text", 10.4f, 20.6f);
    batch.end();
    std::vector<std::pair<float, float>> corners;
    for (const auto& d : batch.draws()) corners.emplace_back(d.corners[0].x, d.corners[0].y);
    return corners;
  };
  auto whole = cornersOf(true);
  ASSERT_EQ(whole.size(), 8u) << "one quad per visible glyph";
  for (auto [x, y] : whole) {
    EXPECT_EQ(x, std::round(x));
    EXPECT_EQ(y, std::round(y));
  }
  auto exact = cornersOf(false);
  ASSERT_EQ(exact.size(), whole.size());
  EXPECT_NE(exact[0].first, std::round(exact[0].first)) << "without integer positions the fraction stays";
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_NEAR(whole[i].first, exact[i].first, 0.5f);
}

TEST(FreeTypeFontGeneratorTest, FontsOutliveTheirGenerator) {
  std::shared_ptr<BitmapFont> font;
  {
    FreeTypeFontGenerator generator(readFile(VELMAR_TEST_FONT), "DejaVuSans.ttf");
    font = generator.generateFont({});
  }
  GlyphLayout layout(*font, "still works");
  EXPECT_GT(layout.width, 0);
}

}  // namespace
}  // namespace fw
