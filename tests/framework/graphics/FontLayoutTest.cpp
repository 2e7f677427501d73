/*
 * Turns text into glyph runs and checks size, line breaks, alignment, truncation, colour markup,
 * kerning and drawn positions. A generator makes a font from file bytes, the font makes glyphs
 * when a layout first asks for them, and a layout or a bare measure reads the font's metrics.
 * Scale, the markup default and integer positions are set on the font, so a change reaches later
 * layouts or draws made with it. Expected widths usually come from other layouts of the same font,
 * not from fixed pixel values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/FileHandle.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/RecordingBatch.h"

namespace fw {
namespace {

// Stream buffer iterators read raw bytes and skip no whitespace. A file that cannot be opened
// gives an empty vector, which the generator refuses with a FontError.
std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// googletest builds a new fixture for each test, so scale, markup or integer positions set on the
// font in one test do not reach the next.
class FontLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontParameters params;
    params.size = 16;
    font = generator.generateFont(params);
  }
  FreeTypeFontGenerator generator{readFile(VELMAR_TEST_FONT), "DejaVuSans.ttf"};
  std::shared_ptr<BitmapFont> font;

  // Adds up the runs because a text is split into several by lines and by colours.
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
  // Making the font makes no page; the first layout does, and both glyphs share it.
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
  // The height is one cap height plus one line height for each further line, here two.
  EXPECT_FLOAT_EQ(three.height, font->getCapHeight() + 2 * font->getLineHeight());
  GlyphLayout longest(*font, "Hello world");
  EXPECT_FLOAT_EQ(three.width, longest.width);
  EXPECT_FLOAT_EQ(three.runs[1].y, -font->getCapHeight() - font->getLineHeight());
}

TEST_F(FontLayoutTest, WrapsAtSpacesAndAligns) {
  GlyphLayout word(*font, "wrapping");
  // Room for one word but not for two and a space, so three words must take three lines.
  float target = word.width * 1.5f;
  GlyphLayout layout;
  layout.setText(*font, "wrapping wrapping wrapping", Color::WHITE, target, Align::center, true);
  EXPECT_EQ(layout.runs.size(), 3u);
  EXPECT_LE(layout.width, target);
  // Half of the spare 0.5 word goes to the left, so x is about a quarter of the word width.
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
    // The layout reads the markup switch from its field and measure takes it as an argument; both
    // need the same value or they would size different texts.
    layout.markup = c.markup;
    layout.setText(*font, c.text, Color(1, 1, 1, 1), c.width, Align::left, c.wrap);
    const GlyphLayout::Extent extent = GlyphLayout::measure(*font, c.text, c.width, c.wrap, c.markup);
    EXPECT_FLOAT_EQ(extent.width, layout.width);
    EXPECT_FLOAT_EQ(extent.height, layout.height);
  }
}

// A line without breaks or markup to read is laid out on a path of its own;
// it must give what the general path gives the same line followed by an
// empty one, to the bit, and one layout object reused across texts must
// keep nothing of the one before.
TEST_F(FontLayoutTest, APlainLineLaysOutAsTheGeneralPathLaysOutTheSameLine) {
  struct Case {
    const char* text;
    float width;
    int halign;
    bool wrap;
    bool markup;
    std::optional<std::string_view> truncate;
  };
  const Case cases[] = {
      {"AVATAR To", 0, Align::left, false, false, std::nullopt},  // kerning pairs
      {"AVATAR To", 200, Align::right, false, false, std::nullopt},
      {"AVATAR To", 201, Align::center, true, false, std::nullopt},
      {"wrapped at spaces and aligned", 70, Align::left, true, false, std::nullopt},  // breaks: general path
      {"fits the width unbroken", 400, Align::left, true, false, std::nullopt},
      {"tab\there", 0, Align::left, false, false, std::nullopt},
      {"a\rb\x01c", 0, Align::left, false, false, std::nullopt},  // controls are skipped
      {"\x01", 30, Align::center, true, false, std::nullopt},
      {"", 40, Align::right, true, false, std::nullopt},
      {"  spaced  ", 0, Align::left, false, false, std::nullopt},
      {"W\u0174de \u00FCn\u00EFcode \uE000", 0, Align::left, false, false, std::nullopt},
      {"[RED]kept as text", 0, Align::left, false, false, std::nullopt},
      {"no tags at all", 90, Align::left, true, true, std::nullopt},
      {"[RED]red[] read", 90, Align::left, true, true, std::nullopt},  // markup: general path
      {"cut only when there is a width", 0, Align::left, true, false, "..."},
      {"cut to the width", 40, Align::left, false, false, "..."},
  };
  GlyphLayout reused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GlyphLayout general;
    general.markup = c.markup;
    // The trailing newline forces the general path. It adds an empty line with one line height and
    // no run, which is why the heights below differ by that amount and the run counts do not.
    const std::string twoLines = std::string(c.text) + "\n";
    general.setText(*font, twoLines, Color(1, 0.5f, 0, 1), c.width, c.halign, c.wrap, c.truncate);
    reused.markup = c.markup;
    reused.setText(*font, c.text, Color(1, 0.5f, 0, 1), c.width, c.halign, c.wrap, c.truncate);

    EXPECT_EQ(reused.width, general.width);
    EXPECT_EQ(reused.height + font->getData().getLineHeight(), general.height);
    EXPECT_EQ(reused.font, font.get());
    ASSERT_EQ(reused.runs.size(), general.runs.size());
    for (size_t r = 0; r < reused.runs.size(); ++r) {
      const GlyphLayout::GlyphRun& a = reused.runs[r];
      const GlyphLayout::GlyphRun& b = general.runs[r];
      // Glyph pointers are compared, so both paths must use the same glyph objects of the font.
      EXPECT_EQ(a.glyphs, b.glyphs);
      EXPECT_EQ(a.xpositions, b.xpositions);
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.color, b.color);
    }
    // measure has no truncation argument, so its two results are compared with each other and not
    // with the layouts, which may have been cut.
    const GlyphLayout::Extent plain = GlyphLayout::measure(*font, c.text, c.width, c.wrap, c.markup);
    const GlyphLayout::Extent lines = GlyphLayout::measure(*font, twoLines, c.width, c.wrap, c.markup);
    EXPECT_EQ(plain.width, lines.width);
    EXPECT_EQ(plain.height + font->getData().getLineHeight(), lines.height);
  }
}

// Kerning is asked of the source once per pair, whether the pair's answer
// sits in the table of small code points or not.
TEST(BitmapFontKerningTest, EachPairIsAskedOnceAndAnsweredAsTheSourceSays) {
  // Counts the calls for each pair. The map is mutable because kerning is const, and no glyph is
  // offered since kerning is looked up by code point alone.
  class KerningSource : public GlyphSource {
   public:
    FontMetrics metrics() const override { return FontMetrics{10, -2, 12, 8, 5, 4}; }
    bool loadGlyph(uint32_t, GlyphBitmap&) override { return false; }
    int kerning(uint32_t left, uint32_t right) const override {
      ++asked[{left, right}];
      if (left == 'A' && right == 'V') return -2;
      // 40000 is above 32767, the most a signed 16-bit cell holds, so storing it in one would
      // bring back a wrong number.
      if (left == 5) return 40000;       // beyond the table's cells
      // A legal answer that looks the same as an empty cell; if it were just stored there, the
      // source would be asked again each round.
      if (left == 127) return INT16_MIN;  // the table's "not asked yet"
      if (right == 0x1F600) return 3;     // beyond the table's code points
      return 0;
    }
    mutable std::map<std::pair<uint32_t, uint32_t>, int> asked;
  };
  auto source = std::make_shared<KerningSource>();
  BitmapFont font(source);
  const struct {
    uint32_t left;
    uint32_t right;
    int kerning;
  } pairs[] = {{'A', 'V', -2}, {'V', 'A', 0},  {5, 6, 40000}, {127, 127, INT16_MIN}, {'x', 0x1F600, 3}, {0x1F600, 'x', 0}};
  // The first round asks the source; the next two must be answered from what the font kept.
  for (int round = 0; round < 3; ++round) {
    for (const auto& p : pairs) EXPECT_EQ(font.getKerning(p.left, p.right), p.kerning) << p.left << "," << p.right;
  }
  for (const auto& [pair, times] : source->asked) EXPECT_EQ(times, 1) << pair.first << "," << pair.second;
  // Six pairs and no more: neither building the font nor a lookup may ask for others.
  EXPECT_EQ(source->asked.size(), std::size(pairs));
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
  // Room for ten and a half letters and the dots: ten whole letters plus three dots are 13 glyphs,
  // the upper limit below.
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
  // The first tag pushes red and [RED] pushes a second red, so the first [] still leaves red for d
  // and the next brings white back for e. [[ gives one literal bracket, and a name that is no
  // colour stays as text.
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
  // Both pointers name one font, so scaling through either changes what the other sees; the layout
  // made before keeps the width it got at the old scale.
  sameFont->getData().setScale(2);
  GlyphLayout after(*font, "Scaled");
  EXPECT_NEAR(after.width, before.width * 2, 1);
  // unscaled() must still give the metrics from before the scale, or the factor would be applied
  // twice.
  EXPECT_FLOAT_EQ(font->getLineHeight(), 2 * sameFont->getData().unscaled().lineHeight);
  EXPECT_THROW(font->getData().setScale(0), std::invalid_argument);
}

TEST_F(FontLayoutTest, MalformedTextIsLaidOutWithoutFailing) {
  // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte sequence that the text ends
  // before completing. The two letters in front must survive.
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
    // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL() << "accepted garbage";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts/ui_default.ttf"), std::string::npos);
  }
  EXPECT_THROW(FreeTypeFontGenerator({}, "empty.ttf"), FontError);
  try {
    // A file that cannot be read must surface as a FontError naming the path; another exception
    // type would escape this catch.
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
  // A glyph may move by half a pixel at most, so rounding must not add up along the line.
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_NEAR(whole[i].first, exact[i].first, 0.5f);
}

TEST(FreeTypeFontGeneratorTest, FontsOutliveTheirGenerator) {
  std::shared_ptr<BitmapFont> font;
  {
    // The generator is gone when the layout asks for its glyphs, and glyphs are made on first use,
    // so the font must itself keep what it needs to load them.
    FreeTypeFontGenerator generator(readFile(VELMAR_TEST_FONT), "DejaVuSans.ttf");
    font = generator.generateFont({});
  }
  GlyphLayout layout(*font, "still works");
  EXPECT_GT(layout.width, 0);
}

}  // namespace
}  // namespace fw
