/*
 * Checks reading and writing of the key and value text format that holds the pack versions. A
 * table of small inputs covers one syntax rule each, a round trip shows that written text parses
 * back to an equal table, and broken escapes must throw. Keys and values are UTF-8 in memory,
 * while the text itself is read as ISO 8859-1.
 */
#include <gtest/gtest.h>

#include "assets/Properties.h"

namespace velmar {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::string key;
  std::string value;
};

class PropertiesParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PropertiesParse, ReadsTheStandardForm) {
  const ParseCase& c = GetParam();
  Properties table = Properties::parse(c.text);
  ASSERT_TRUE(table.get(c.key).has_value()) << c.name;
  EXPECT_EQ(*table.get(c.key), c.value) << c.name;
}

// The byte E9 is one Latin-1 character and becomes the two UTF-8 bytes C3 A9. The escapes D83D and
// DE00 are two halves of one character and must be joined into a single four-byte sequence, not
// converted one by one. A continued line loses the blanks at its start, hence "onetwo".
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesParse,
    ::testing::Values(ParseCase{"equals", "pack7=12\n", "pack7", "12"},
                      ParseCase{"colon and blanks", "  pack7 :  12\n", "pack7", "12"},
                      ParseCase{"blank separator", "pack7 12", "pack7", "12"},
                      ParseCase{"crlf", "a=1\r\npack7=3\r\n", "pack7", "3"},
                      ParseCase{"unicode escape", "soundm\\u00fasica=4", "soundm\xc3\xbasica", "4"},
                      ParseCase{"surrogate pair", "k=\\ud83d\\ude00", "k", "\xf0\x9f\x98\x80"},
                      ParseCase{"latin1 byte", std::string("k=\xe9"), "k", "\xc3\xa9"},
                      ParseCase{"escaped separator in key", "a\\=b=c", "a=b", "c"},
                      ParseCase{"continuation", "k=one\\\n    two", "k", "onetwo"},
                      ParseCase{"comment lines", "# c\n! d\nk=v", "k", "v"},
                      ParseCase{"escaped controls", "k=a\\tb\\nc", "k", "a\tb\nc"},
                      ParseCase{"empty value", "k=", "k", ""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "colon and
      // blanks" becomes "colon_and_blanks".
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(Properties, WritesWhatItReadsBackForAnyText) {
  Properties table;
  table.set("pack7", "12");
  table.set("sound\xe3\x82\xb5\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\x89", "3");  // Japanese
  table.set("key with = and : and #", " leading blank\tand tab");
  table.set("emoji", "\xf0\x9f\x98\x80");
  std::string text = table.toText("Packs VELMAR", "Mon Jan 01 00:00:00 UTC 2024");
  EXPECT_EQ(text.rfind("#Packs VELMAR\n#Mon Jan 01", 0), 0u);
  for (unsigned char c : text) EXPECT_LT(c, 0x80) << "the file is ISO 8859-1 with escapes";
  // The bytes E3 82 B5 are the character U+30B5, written with upper-case hex digits.
  EXPECT_NE(text.find("\\u30B5"), std::string::npos);
  EXPECT_EQ(Properties::parse(text), table);
}

TEST(Properties, MalformedUnicodeEscapeIsAnError) {
  EXPECT_THROW(Properties::parse("k=\\u12"), PropertiesError);
  EXPECT_THROW(Properties::parse("k=\\uZZZZ"), PropertiesError);
}

}  // namespace
}  // namespace velmar
