/*
 * Checks that colours convert between integers, hex text and vertex bytes and back, that bad hex
 * gives an empty optional or an exception, and that arithmetic on channels stays within 0 to 1.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Color.h"

namespace fw {
namespace {

TEST(ColorTest, FromIntegersAndHexText) {
  Color c = Color::fromRgba8888(0x336699cc);
  EXPECT_FLOAT_EQ(c.r, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 0xcc / 255.0f);
  EXPECT_EQ(Color::fromRgb888(0x66ccff), Color::valueOf("66CCFF"));
  EXPECT_EQ(Color::valueOf("#66ccff80").toRgba8888(), 0x66ccff80u);
  EXPECT_EQ(Color::valueOf("66CCFF").a, 1.0f);
  EXPECT_EQ(c.toRgba8888(), 0x336699ccu);
  EXPECT_EQ(c.toString(), "336699cc");
}

TEST(ColorTest, MalformedHexIsRefused) {
  // Lengths of 0, 5, 7 and 9 digits fail, as do a letter past F and a space inside.
  for (const char* text : {"", "#", "12345", "1234567", "GG0000", "12 456", "#123456789"}) {
    EXPECT_FALSE(Color::tryParseHex(text).has_value()) << text;
  }
  EXPECT_THROW(Color::valueOf("nope"), std::invalid_argument);
}

TEST(ColorTest, PackedKeepsByteOrderForVertexData) {
  Color c(1, 0.5f, 0, 0.25f);
  uint32_t packed = c.toPacked();
  const auto* bytes = reinterpret_cast<const uint8_t*>(&packed);
  // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, so 128 and 64 need rounding; truncation would give
  // 127 and 63.
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 64);
  EXPECT_EQ(Color::fromPacked(packed).toPacked(), packed);
}

TEST(ColorTest, OperationsClampToTheUnitRange) {
  Color c(0.8f, 0.8f, 0.8f, 1);
  c.add(Color(0.5f, 0, 0, 0));
  EXPECT_FLOAT_EQ(c.r, 1);
  // 0.8 green becomes -0.8 and stops at 0.
  c.mul(-1);
  EXPECT_FLOAT_EQ(c.g, 0);
  EXPECT_EQ(Color(1, 1, 1, 0.5f) * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 1, 1, 0.25f));
}

TEST(ColorTest, NamedColoursIgnoreCase) {
  EXPECT_EQ(Colors::get("red"), Color::RED);
  EXPECT_EQ(Colors::get("Gold"), Color::GOLD);
  EXPECT_FALSE(Colors::get("notacolour").has_value());
}

}  // namespace
}  // namespace fw
