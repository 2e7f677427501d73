#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Text operations over UTF-8 strings that the client's formats need.
class TextUtil {
 public:
  // The 31-based hash over UTF-16 code units, wrapping at 32 bits, so stored
  // names hash as they always did.
  static int32_t javaHash(std::string_view utf8);
  static std::u16string toUtf16(std::string_view utf8);
  static std::string fromUtf16(std::u16string_view utf16);
  static bool isValidUtf8(std::string_view bytes);
  // Each byte as one character (ISO-8859-1) in UTF-8.
  static std::string latin1ToUtf8(std::string_view bytes);
  static std::string toLowerAscii(std::string_view text);
  static std::string trim(std::string_view text);
  static bool startsWith(std::string_view text, std::string_view prefix);
  static bool endsWith(std::string_view text, std::string_view suffix);
  static std::vector<std::string> split(std::string_view text, char separator);
  // Appends one code point encoded as UTF-8.
  static void appendUtf8(std::string& out, char32_t codePoint);
  // Number of Unicode code points.
  static size_t codePointCount(std::string_view utf8);
  // Two lower-case hexadecimal digits per byte.
  static std::string toHex(const uint8_t* bytes, size_t count);
};

}  // namespace fw
