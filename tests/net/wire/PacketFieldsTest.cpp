/*
 * Pins the byte layout of packet fields, for the writer and the reader apart and for long strings
 * in a round trip. Numbers are little-endian and cut to their width, while a colour is read with
 * its high byte first. Strings have a length byte in front, and 255 there announces a two-byte
 * length. The reader has a strict and a lenient way to read text, which differ in how they decode
 * bytes and in what they do when the text is shorter than announced. Writers have a fixed
 * capacity, and what does not fit throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/wire/PacketErrors.h"
#include "net/wire/PacketReader.h"
#include "net/wire/PacketWriter.h"

namespace velmar {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ascii(size_t n, char c = 'a') { return Bytes(n, static_cast<uint8_t>(c)); }

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct WriteCase {
  const char* name;
  std::function<void(PacketWriter&)> write;
  Bytes expected;
};

TEST(PacketWriterTest, FieldLayouts) {
  // Values too wide for a field lose their high bits: 300 is 0x012C and leaves 0x2C, and 65537 is
  // 0x10001 and leaves 1. The long form starts at 255, where the length 300 follows the escape as
  // 0x2C, 0x01.
  const std::vector<WriteCase> cases = {
      {"u8 keeps the low bits", [](PacketWriter& w) { w.writeU8(300); }, {0x2C}},
      {"u16 little-endian, low bits", [](PacketWriter& w) { w.writeU16(65537); }, {0x01, 0x00}},
      {"u16 value", [](PacketWriter& w) { w.writeU16(0x1234); }, {0x34, 0x12}},
      {"i32 negative", [](PacketWriter& w) { w.writeI32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"i32 value", [](PacketWriter& w) { w.writeI32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
      {"byte pair", [](PacketWriter& w) { w.writeBytePair({258, 7}); }, {0x02, 0x07}},
      {"byte pair of one", [](PacketWriter& w) { w.writeBytePair({9}); }, {0x09}},
      {"bytes", [](PacketWriter& w) { w.writeBytes(Bytes{1, 2, 3}); }, {1, 2, 3}},
      {"no bytes", [](PacketWriter& w) { w.writeBytes(nullptr, 0); }, {}},
      {"string of no text", [](PacketWriter& w) { w.writeString(static_cast<const char*>(nullptr)); }, {0x00}},
      {"empty string", [](PacketWriter& w) { w.writeString(""); }, {0x00}},
      {"string", [](PacketWriter& w) { w.writeString("hi"); }, {0x02, 'h', 'i'}},
      {"string is UTF-8", [](PacketWriter& w) { w.writeString("\xC3\xA9"); }, {0x02, 0xC3, 0xA9}},
      {"long string of no text", [](PacketWriter& w) { w.writeLongString(std::optional<std::string>()); }, {0x00}},
      {"long string 254", [](PacketWriter& w) { w.writeLongString(std::string(254, 'a')); },
       concat({0xFE}, ascii(254))},
      {"long string 255", [](PacketWriter& w) { w.writeLongString(std::string(255, 'a')); },
       concat({0xFF, 0xFF, 0x00}, ascii(255))},
      {"long string 300", [](PacketWriter& w) { w.writeLongString(std::string(300, 'a')); },
       concat({0xFF, 0x2C, 0x01}, ascii(300))},
      // A short string's length byte of 255 would read as the escape: cut to 254.
      {"short string over 254 bytes is cut", [](PacketWriter& w) { w.writeString(std::string(300, 'a')); },
       concat({0xFE}, ascii(254))},
  };
  for (const auto& c : cases) {
    // Each row has its own writer, so the expected bytes start at the beginning and do not depend
    // on earlier rows.
    PacketWriter w;
    c.write(w);
    EXPECT_EQ(w.toBytes(), c.expected) << c.name;
  }
}

TEST(PacketWriterTest, ShortStringIsCutOnACharacterBoundary) {
  // 253 ASCII bytes then a two-byte character: 255 bytes, the character would straddle 254.
  std::string text = std::string(253, 'a').append("\xC3\xA9");
  PacketWriter w;
  w.writeString(text);
  Bytes out = w.toBytes();
  // A cut at 254 would keep half of the character, so the text ends at 253 and the output has 254
  // bytes with its length byte.
  ASSERT_EQ(out[0], 253);
  ASSERT_EQ(out.size(), 254u);
  // A three-byte character ending exactly at 254 is kept whole.
  std::string fits = std::string(251, 'b').append("\xE2\x82\xAC").append("zz");
  PacketWriter w2;
  w2.writeString(fits);
  Bytes out2 = w2.toBytes();
  EXPECT_EQ(out2[0], 254);
  // Index 0 is the length, so index 254 is the last text byte: 251 letters and three bytes of the
  // character fill the limit, and zz is dropped.
  EXPECT_EQ(out2[254], 0xAC);
}

TEST(PacketWriterTest, LongStringOver65535BytesIsRefused) {
  // A capacity of 70000 rules out lack of room, so the refusal comes from the length: 65536 does
  // not fit in two bytes. The size of 0 shows that not even the escape was written.
  PacketWriter w(70000);
  EXPECT_THROW(w.writeLongString(std::string(65536, 'x')), BufferOverflowError);
  EXPECT_EQ(w.size(), 0u);
  PacketWriter ok(70000);
  ok.writeLongString(std::string(65535, 'x'));
  Bytes out = ok.toBytes();
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0xFF, 0xFF, 0xFF}));
}

TEST(PacketWriterTest, OverflowAndFinish) {
  // After the first two bytes one is left. The second u16 needs two and the string three, so both
  // throw without using it up, and the single byte still fits.
  PacketWriter w(3);
  w.writeU16(1);
  EXPECT_THROW(w.writeU16(2), BufferOverflowError);
  EXPECT_THROW(w.writeString("ab"), BufferOverflowError);
  w.writeU8(9);
  EXPECT_EQ(w.toBytes(), (Bytes{1, 0, 9}));
  // Asking twice gives the same bytes, so taking the result does not empty the writer.
  EXPECT_EQ(w.toBytes(), (Bytes{1, 0, 9}));
  EXPECT_ANY_THROW(w.writeU8(1));
  EXPECT_EQ(PacketWriter().capacity(), 9000u);
}

TEST(PacketReaderTest, FixedFields) {
  Bytes data = {0x01, 0x34, 0x12, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x80,
                0x12, 0x34, 0x56};
  PacketReader r(data);
  EXPECT_EQ(r.readU8(), 1);
  EXPECT_EQ(r.readU16(), 0x1234);
  EXPECT_EQ(r.readU16Bytes(), 0x1234);
  EXPECT_EQ(r.readI32(), -2);
  EXPECT_EQ(r.readI64(), static_cast<int64_t>(0x8000000000000001ull));
  // The bytes 12 34 56 give 0x123456, high byte first, unlike the other numbers in this packet.
  EXPECT_EQ(r.readColor(), 0x123456);
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_THROW(r.readU8(), BufferUnderflowError);
}

TEST(PacketReaderTest, OffsetAndViewIndex) {
  Bytes data = {0xAA, 0x05, 0x02, 0x05};
  PacketReader r(data, 1);
  EXPECT_EQ(r.position(), 1u);
  // With true two bytes are read, and 5 and 2 with a width of 29 give 5 + 2 * 29 = 63. With false
  // one byte is the whole index, so the third call finds nothing left.
  EXPECT_EQ(r.readViewIndex(29, true), 63);
  EXPECT_EQ(r.readViewIndex(29, false), 5);
  EXPECT_THROW(r.readViewIndex(29, false), BufferUnderflowError);
}

TEST(PacketReaderTest, UnderflowOfEveryFixedKind) {
  const std::vector<std::pair<const char*, std::function<void(PacketReader&)>>> reads = {
      {"u16", [](PacketReader& r) { r.readU16(); }},       {"u16 bytes", [](PacketReader& r) { r.readU16Bytes(); }},
      {"i32", [](PacketReader& r) { r.readI32(); }},       {"i64", [](PacketReader& r) { r.readI64(); }},
      {"colour", [](PacketReader& r) { r.readColor(); }},  {"view", [](PacketReader& r) { r.readViewIndex(9, true); }},
      {"bytes", [](PacketReader& r) { r.readBytes(2); }},
  };
  // One byte is too few for every entry, including the view index, which needs a second one when
  // its flag is true.
  Bytes one = {7};
  for (const auto& [name, read] : reads) {
    PacketReader r(one);
    EXPECT_THROW(read(r), BufferUnderflowError) << name;
  }
}

TEST(PacketReaderTest, StrictStringUnderflowMessage) {
  Bytes data = {0x99, 10, 'a', 'b', 'c', 'd'};
  PacketReader r(data, 1);
  try {
    r.readString();
    FAIL() << "no failure";
  } catch (const BufferUnderflowError& e) {
    // Position and limit count from the start of the whole array, not from the offset: the length
    // byte at 1 has been read, so the position is 2.
    EXPECT_STREQ(e.what(), "String underflow: len=10 remaining=4 pos=2 limit=6");
  }
  // From the same start the lenient read takes the four bytes that are there instead of throwing.
  PacketReader lenient(data, 1);
  EXPECT_EQ(lenient.readText(), "abcd");
  EXPECT_EQ(lenient.remaining(), 0u);
}

struct TextCase {
  const char* name;
  Bytes bytes;
  std::string strict;
  std::string lenient;
};

TEST(PacketReaderTest, StringForms) {
  // The strict form turns each byte into one ISO-8859-1 character, so C3 A9 becomes two
  // characters, written here as C3 83 C2 A9. The lenient form tries UTF-8 first and falls back to
  // the strict result for invalid sequences, private use characters and U+FFFD.
  const std::vector<TextCase> cases = {
      {"empty", {0x00}, "", ""},
      {"escape with zero length", {0xFF, 0x00, 0x00}, "", ""},
      {"ascii", {0x02, 'o', 'k'}, "ok", "ok"},
      {"utf-8 e-acute", {0x02, 0xC3, 0xA9}, "\xC3\x83\xC2\xA9", "\xC3\xA9"},
      {"latin-1 fallback", {0x01, 0xE9}, "\xC3\xA9", "\xC3\xA9"},
      // U+E005 becomes the three characters EE 80 85.
      {"private use icon", {0x03, 0xEE, 0x80, 0x85}, "\xC3\xAE\xC2\x80\xC2\x85", "\xC3\xAE\xC2\x80\xC2\x85"},
      // U+FFFD itself sends the text down the ISO-8859-1 road.
      {"replacement char", {0x03, 0xEF, 0xBF, 0xBD}, "\xC3\xAF\xC2\xBF\xC2\xBD", "\xC3\xAF\xC2\xBF\xC2\xBD"},
      {"overlong is not utf-8", {0x02, 0xC0, 0xAF}, "\xC3\x80\xC2\xAF", "\xC3\x80\xC2\xAF"},
      {"truncated sequence", {0x01, 0xE2}, "\xC3\xA2", "\xC3\xA2"},
  };
  for (const auto& c : cases) {
    PacketReader strict(c.bytes);
    EXPECT_EQ(strict.readString(), c.strict) << c.name;
    PacketReader lenient(c.bytes);
    EXPECT_EQ(lenient.readText(), c.lenient) << c.name;
  }
}

TEST(PacketReaderTest, LongFormRoundTrip) {
  // The sizes include 254 and 255, on both sides of the change to the escape, and the largest
  // length allowed. The 8 extra bytes leave room for the length, which takes up to three.
  for (size_t n : {0u, 1u, 254u, 255u, 300u, 65535u}) {
    PacketWriter w(n + 8);
    w.writeLongString(std::string(n, 'q'));
    Bytes out = w.toBytes();
    PacketReader r(out);
    EXPECT_EQ(r.readString(), std::string(n, 'q')) << n;
    EXPECT_EQ(r.remaining(), 0u) << n;
  }
}

TEST(PacketReaderTest, LenientTextAtTheEndIsEmpty) {
  Bytes data = {0x05};
  PacketReader r(data);
  EXPECT_EQ(r.readText(), "");
  Bytes escapeCut = {0xFF, 0x10};
  PacketReader r2(escapeCut);
  // Leniency covers missing text but not a missing length: the escape needs two more bytes and
  // only one follows.
  EXPECT_THROW(r2.readText(), BufferUnderflowError);
}

}  // namespace
}  // namespace velmar
