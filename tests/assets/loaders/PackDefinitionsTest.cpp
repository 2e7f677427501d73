/*
 * Checks the text readers of PackDefinitions, its region cutting and the frame timing of
 * FrameSequence against tables of inputs and expected results. The tests share no state and read
 * no files: textures are made with a size only. Failing input is expected to throw
 * PackDefinitionError, and where the wording matters the message is compared too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "assets/FrameSequence.h"
#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "framework/graphics/Texture.h"

namespace velmar {
namespace {

TEST(PackDefinitions, IntegersAreStrictDecimal) {
  struct Case {
    const char* text;
    // Empty means the text must be refused with an exception.
    std::optional<int> value;
  };
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied. One step past either end of the range must throw, not wrap.
  const Case cases[] = {
      {"12", 12},          {"+3", 3},    {"-4", -4},  {"0", 0},   {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},  {"2147483648", {}},      {"-2147483649", {}},
      {" 1", {}},          {"1 ", {}},   {"", {}},    {"+", {}},  {"-", {}},
      {"1.5", {}},         {"yes", {}},  {"0x10", {}}, {"99999999999999999999", {}},
  };
  // A value as the parser leaves it (ending at its NUL) and as a part of a
  // longer text read the same.
  for (const auto& c : cases) {
    // For "12" this builds "129,x", and dropping three characters leaves a view of "12" with a 9
    // right behind it. A reader that ran past the end of the view would return 129.
    std::string longer = std::string(c.text) + "9,x";
    std::string_view part(longer.data(), longer.size() - 3);
    if (c.value) {
      EXPECT_EQ(PackDefinitions::parseInt(c.text), *c.value) << c.text;
      EXPECT_EQ(PackDefinitions::parseInt(part), *c.value) << c.text;
    } else {
      EXPECT_THROW(PackDefinitions::parseInt(c.text), PackDefinitionError) << c.text;
      EXPECT_THROW(PackDefinitions::parseInt(part), PackDefinitionError) << c.text;
    }
  }
}

TEST(PackDefinitions, FrameTimesTakeThePartBeforeACommaOrHyphen) {
  struct Case {
    const char* p;
    float seconds;
  };
  // Values are milliseconds and the first separator of either kind ends the number, so "5,6-7"
  // reads 5 and gives 0.005 seconds.
  const Case cases[] = {{"200", 0.2f}, {"100,300", 0.1f}, {"100-300", 0.1f}, {"120,200", 0.12f},
                        {"80-100", 0.08f}, {"150", 0.15f}, {"5,6-7", 0.005f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(PackDefinitions::frameTime(c.p), c.seconds) << c.p;
  // A leading hyphen or comma leaves nothing before the separator, so "-100" is an error and not a
  // negative time.
  for (const char* bad : {"", "soon", "-100", ",100", " 100"}) {
    EXPECT_THROW(PackDefinitions::frameTime(bad), PackDefinitionError) << bad;
  }
}

TEST(PackDefinitions, ListsNeedEnoughParts) {
  EXPECT_EQ(PackDefinitions::parseInts("3,4", 2), (std::vector<int>{3, 4}));
  EXPECT_EQ(PackDefinitions::parseInts("3,4,9,x", 2), (std::vector<int>{3, 4})) << "only the first parts are read";
  // Each part is read as strictly as a single integer, which is why the blank in "3, 4" is
  // refused.
  for (const char* bad : {"3", "3,", "", ",", "3,,4", "3, 4"}) {
    EXPECT_THROW(PackDefinitions::parseInts(bad, 2), PackDefinitionError) << bad;
  }
  struct Case {
    const char* text;
    std::vector<int> values;
    // Null when the text must be read without an error.
    const char* error;
  };
  // Too few parts are reported with the whole text, a bad part with that part alone: "3,4x" names
  // only "4x".
  const Case cases[] = {
      {"-3,+4", {-3, 4}, nullptr},
      {"3,4,,", {3, 4}, nullptr},
      {"2147483647,-2147483648", {2147483647, -2147483647 - 1}, nullptr},
      {"3", {}, "Expected 2 values in \"3\""},
      {"3,4x", {}, "For input string: \"4x\""},
      {"3,4 ", {}, "For input string: \"4 \""},
      {"x,4", {}, "For input string: \"x\""},
      {"3,2147483648", {}, "For input string: \"2147483648\""},
      {"-,4", {}, "For input string: \"-\""},
  };
  for (const Case& c : cases) {
    // The size of the vector tells this overload how many values to read.
    std::vector<int> out(2);
    try {
      PackDefinitions::parseInts(c.text, out);
      // Reached only if nothing was thrown, so a case that names an error fails here.
      EXPECT_EQ(c.error, nullptr) << c.text;
      EXPECT_EQ(out, c.values) << c.text;
    } catch (const PackDefinitionError& e) {
      ASSERT_NE(c.error, nullptr) << c.text << ": " << e.what();
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(PackDefinitions, LightColoursAreFourBytesClamped) {
  fw::Color c = PackDefinitions::parseColor("255,128,0,255");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // 128 / 255 is about 0.50196, hence the tolerance around 0.502.
  EXPECT_NEAR(c.g, 0.502f, 0.001f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // 300 is clamped to 255 and -5 to 0 before scaling, so out-of-range channels are not errors. Too
  // few channels are, as the last check shows.
  fw::Color clamped = PackDefinitions::parseColor("300,-5,0,255");
  EXPECT_FLOAT_EQ(clamped.r, 1.0f);
  EXPECT_FLOAT_EQ(clamped.g, 0.0f);
  EXPECT_THROW(PackDefinitions::parseColor("255,128,0"), PackDefinitionError);
}

TEST(PackDefinitions, SpriteIdentifiers) {
  // The id is pack * 256 + sprite: 2 * 256 + 300 and 3 * 256 + 44 both give 812, so sprite numbers
  // above 255 run into the ids of the next pack. With pack 0x01000000 the product is 2^32, which
  // wraps to 0.
  EXPECT_EQ(PackDefinitions::spriteId(2, 300), 812);
  EXPECT_EQ(PackDefinitions::spriteId(3, 44), 812);
  EXPECT_EQ(PackDefinitions::spriteId(3, 7), 775);
  EXPECT_EQ(PackDefinitions::spriteId(2, 10), 522);
  // Out-of-range values wrap like 32-bit integers instead of overflowing.
  EXPECT_EQ(PackDefinitions::spriteId(0x01000000, 0), 0);
  EXPECT_EQ(PackDefinitions::spriteId(0, -1), -1);
}

TEST(PackDefinitions, DefinitionFileNames) {
  struct Case {
    const char* name;
    bool definition;
  };
  // Only digits followed by a lower-case .xml count, with nothing before or after.
  const Case cases[] = {{"7.xml", true},      {"07.xml", true},  {"12.xml", true}, {"7a.xml", false},
                        {"tiles.xml", false}, {".xml", false},   {"7.xml.bak", false}, {"7.XML", false},
                        {"-7.xml", false},    {"7.png", false}};
  for (const auto& c : cases) EXPECT_EQ(PackDefinitions::isDefinitionFileName(c.name), c.definition) << c.name;
  EXPECT_EQ(PackDefinitions::folderPackNumber("pack12"), 12);
  // Zero stands for no usable number: another name, no digits, or a value too large for an int.
  EXPECT_EQ(PackDefinitions::folderPackNumber("packs"), 0);
  EXPECT_EQ(PackDefinitions::folderPackNumber("pack"), 0);
  EXPECT_EQ(PackDefinitions::folderPackNumber("pack99999999999"), 0);
}

// A text and whether the question asked of it should say yes.
struct YesNoCase {
  const char* text;
  bool yes;
};

TEST(PackDefinitions, ParentPartsAreFoundWhicheverSlashSeparatesThem) {
  // A part counts only if it is exactly two dots between separators or the ends of the text. "a..
  // /b" therefore does not match, nor do three dots.
  const YesNoCase cases[] = {{"..", true},     {"a/../b", true}, {"a\\..\\b", true}, {"/..", true},
                             {"../", true},    {"a/b/..", true}, {"a//..//b", true}, {"a\\../b", true},
                             {"", false},      {".", false},     {"...", false},     {"a/..b", false},
                             {"..a/b", false}, {"a/./b", false}, {"a.. /b", false},  {"/a/b.png", false}};
  for (const auto& c : cases) EXPECT_EQ(PackDefinitions::hasParentComponent(c.text), c.yes) << c.text;
}

TEST(PackDefinitions, MirroringReadsTheSecondValue) {
  // The second value must be exactly "1", so "0,01" and "0,1 " are not mirrored. The first value
  // may be empty, as in ",1".
  const YesNoCase cases[] = {{"0,1,0,0,0", true}, {"0,1", true},   {",1", true},    {",1,", true},   {"1", false},
                             {"1,0,1", false},    {"0,01", false}, {"0,10", false}, {"0,1 ", false}, {"0,", false},
                             {"0,,1", false},     {"", false},     {"0,2", false}};
  for (const auto& c : cases) EXPECT_EQ(PackDefinitions::isMirrored(c.text), c.yes) << '"' << c.text << '"';
  // The result is the cell width less the sprite width less the offset: 64 - 40 - 10 = 14.
  EXPECT_EQ(PackDefinitions::mirroredOffsetX(64, 40, 10), 14);
  EXPECT_EQ(PackDefinitions::mirroredOffsetX(64, 30, 4), 30);
  EXPECT_EQ(PackDefinitions::mirroredOffsetX(64, 0, -2147483647 - 1), -2147483647 + 63) << "wraps, no overflow";
}

TEST(PackDefinitions, InsetKeepsThePixelSize) {
  for (int textureSize : {64, 100, 1024, 4096}) {
    auto texture = fw::Texture::sizeOnly(textureSize, textureSize);
    for (float inset : {0.0f, 0.1f, 0.25f}) {
      for (int x = 0; x < textureSize; x += 7) {
        for (int w : {1, 2, 16, 31, 64}) {
          // The inset pulls each edge inwards. At x 7, width 16 and inset 0.1 on a 64 pixel sheet,
          // u is 7.1 / 64 and v2 is 18.9 / 64. The coordinates span only 15.8 pixels, yet the
          // region must still report 16.
          fw::TextureRegion r = PackDefinitions::cutRegion(texture, x, x / 2, w, w, inset);
          ASSERT_EQ(r.getRegionWidth(), w) << textureSize << " " << inset << " " << x;
          ASSERT_EQ(r.getRegionHeight(), w);
          ASSERT_NEAR(r.getU(), (x + inset) / textureSize, 1e-6);
          ASSERT_NEAR(r.getV2(), (x / 2 + w - inset) / textureSize, 1e-6);
        }
      }
    }
  }
}

TEST(PackDefinitions, RectanglesBeyondAnySheetAreRefused) {
  auto texture = fw::Texture::sizeOnly(64, 64);
  EXPECT_NO_THROW(PackDefinitions::cutRegion(texture, 100, 100, 32, 32, 0.1f)) << "outside the sheet is drawn as written";
  EXPECT_NO_THROW(PackDefinitions::cutRegion(texture, 0, 0, -16, 16, 0.1f));
  // The bottom edge, 2147483632, still fits an int, so the limit being tested lies below the point
  // of overflow.
  EXPECT_THROW(PackDefinitions::cutRegion(texture, 0, 2147483600, 32, 32, 0.1f), PackDefinitionError);
  EXPECT_THROW(PackDefinitions::cutRegion(texture, 2147483647, 0, 1, 1, 0.0f), PackDefinitionError);
  EXPECT_THROW(PackDefinitions::cutRegion(texture, 0, 0, -2147483647 - 1, 1, 0.0f), PackDefinitionError);
}

// Frame i gets the offset (i + 1, -(i + 1)), so an offset identifies its frame and is never the
// zero that a frameless sequence returns.
FrameSequence sequence(std::vector<float> times) {
  auto texture = fw::Texture::sizeOnly(64, 64);
  std::vector<FrameSequence::Frame> frames;
  for (size_t i = 0; i < times.size(); ++i) {
    frames.push_back({fw::TextureRegion(texture, static_cast<int>(i) * 8, 0, 8, 8), times[i], static_cast<int>(i) + 1,
                      -static_cast<int>(i) - 1});
  }
  return FrameSequence(std::move(frames));
}

TEST(FrameSequence, FrameAtATime) {
  struct Case {
    std::vector<float> times;
    float t;
    size_t index;
  };
  // Time wraps at the total duration: with 0.1, 0.1 and 0.2, time 0.45 becomes 0.05 and lands in
  // frame 0. A time exactly on a boundary belongs to the next frame, negative times give the first
  // frame, and a total of zero gives the last.
  const Case cases[] = {
      {{0.1f, 0.1f, 0.2f}, 0.25f, 2}, {{0.1f, 0.1f, 0.2f}, 0.45f, 0}, {{0.1f, 0.1f, 0.2f}, 0.0f, 0},
      {{0.25f, 0.5f}, 0.1f, 0},       {{0.25f, 0.5f}, 0.25f, 1},      {{0.25f, 0.5f}, 0.75f, 0},
      {{0.25f, 0.5f}, 1.0f, 1},       {{0.25f, 0.5f}, -0.3f, 0},      {{0.5f, 0.5f}, 1.6f, 1},
      {{0.0f, 0.0f}, 3.0f, 1},        {{0.4f}, 7.0f, 0},
  };
  for (const auto& c : cases) {
    FrameSequence s = sequence(c.times);
    EXPECT_EQ(s.frameIndexAt(c.t), c.index) << c.t;
    ASSERT_NE(s.frameAt(c.t), nullptr);
    // The addresses are compared: frameAt points into the sequence's own frames, so the pointer
    // must not outlive the sequence.
    EXPECT_EQ(s.frameAt(c.t), &s.frames()[c.index].region);
    EXPECT_EQ(s.offsetAt(c.t), fw::Vector2(static_cast<float>(c.index) + 1, -static_cast<float>(c.index) - 1));
  }
}

TEST(FrameSequence, FramelessSpriteGivesNoFrameAndZeroOffset) {
  FrameSequence none;
  EXPECT_FALSE(none.isAnimated());
  EXPECT_EQ(none.frameAt(0.5f), nullptr);
  EXPECT_EQ(none.offsetAt(0.5f), fw::Vector2(0, 0));
  EXPECT_EQ(none.totalDuration(), 0.0f);
  // Index 0 comes back although no frame 0 exists, so callers must check for frames before using
  // it.
  EXPECT_EQ(none.frameIndexAt(1.0f), 0u);
}

}  // namespace
}  // namespace velmar
