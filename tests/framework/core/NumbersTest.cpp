/*
 * Table-driven checks of the numeric helpers and of the text helpers beside them. The tables pair
 * an input with the exact result expected and stream the input on failure in places where the
 * value alone would not tell which row broke. Rows sit at the edges, such as NaN, infinity, halves
 * and the int32 limits, so a change in rounding or overflow shows here first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/Numbers.h"
#include "framework/core/TextUtil.h"

namespace {

using fw::Numbers;

TEST(Numbers, SaturatingConversion) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{0.0, 0},          {1.9, 1},
               {-1.9, -1},        {std::nan(""), 0},
               {1e20, INT32_MAX}, {-1e20, INT32_MIN},
               {std::numeric_limits<double>::infinity(), INT32_MAX}};
  for (auto c : cases) EXPECT_EQ(Numbers::toIntSaturating(c.in), c.out) << c.in;
}

TEST(Numbers, RoundsHalvesUpward) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {-0.51, -1}, {std::nan(""), 0}};
  for (auto c : cases) EXPECT_EQ(Numbers::roundHalfUp(c.in), c.out) << c.in;
}

TEST(Numbers, WrappingArithmetic) {
  EXPECT_EQ(Numbers::wrapAdd(INT32_MAX, 1), INT32_MIN);
  // The product is 2 to the power 32, whose low 32 bits are all zero.
  EXPECT_EQ(Numbers::wrapMul(65536, 65536), 0);
  EXPECT_EQ(Numbers::wrapSub(INT32_MIN, 1), INT32_MAX);
}

TEST(Numbers, FloatTextIsShortestWithAFraction) {
  struct Case {
    float in;
    const char* out;
  } cases[] = {{0.35f, "0.35"},   {1.0f, "1.0"},     {2.0f, "2.0"},   {-0.5f, "-0.5"},
               {100.0f, "100.0"}, {1e7f, "1.0E7"},   {1.5e-4f, "1.5E-4"}, {0.001f, "0.001"},
               {123456.7f, "123456.7"}, {0.0f, "0.0"}, {0.1f, "0.1"}};
  for (auto c : cases) EXPECT_EQ(Numbers::floatToString(c.in), c.out);
  EXPECT_EQ(Numbers::doubleToString(0.1), "0.1");
}

TEST(Numbers, StrictParsing) {
  int32_t i = -1;
  EXPECT_TRUE(Numbers::parseInt(" 42 ", i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(Numbers::parseInt("-7", i));
  EXPECT_EQ(i, -7);
  // Blanks around a number are accepted, but not between the sign and its digits, and the value
  // must fit int32.
  for (const char* bad : {"", "4x", "abc", "99999999999", "1.5", "- 1"}) EXPECT_FALSE(Numbers::parseInt(bad, i)) << bad;
  float f = 0;
  EXPECT_TRUE(Numbers::parseFloat("0.35", f));
  EXPECT_FLOAT_EQ(f, 0.35f);
  EXPECT_FALSE(Numbers::parseFloat("abc", f));
}

// Each step is hash * 31 + unit, so the order of the units matters.
TEST(TextUtil, JavaHashOverUtf16Units) {
  EXPECT_EQ(fw::TextUtil::javaHash(""), 0);
  EXPECT_EQ(fw::TextUtil::javaHash("a"), 97);
  EXPECT_EQ(fw::TextUtil::javaHash("hello"), 99162322);
  // Wraps at 32 bits without undefined behaviour.
  EXPECT_EQ(fw::TextUtil::javaHash("polygenelubricants"), INT32_MIN);
  // A character outside the basic plane hashes as its two surrogate units.
  EXPECT_EQ(fw::TextUtil::javaHash("\xF0\x9F\x98\x80"), 0xD83D * 31 + 0xDE00);
}

TEST(TextUtil, HexIsTwoLowerCaseDigitsPerByte) {
  const uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF, 0x5C};
  EXPECT_EQ(fw::TextUtil::toHex(bytes, sizeof bytes), "000fa0ff5c");
  EXPECT_EQ(fw::TextUtil::toHex(bytes, 0), "");
}

}  // namespace
