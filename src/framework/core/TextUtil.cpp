/*
 * Converts, tests and cuts up text held as UTF-8 bytes. UTF-16 conversion and validation go
 * through ICU, while the other functions work byte by byte. That suits their ASCII tests, because
 * UTF-8 uses no byte below 0x80 inside a multi-byte character. No call changes shared state, so
 * order and thread do not matter.
 */
#include "framework/core/TextUtil.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace fw {

// ICU puts U+FFFD in place of ill-formed bytes, so bad input converts without an error;
// isValidUtf8 tells the two apart.
std::u16string TextUtil::toUtf16(std::string_view utf8) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

std::string TextUtil::fromUtf16(std::u16string_view utf16) {
  icu::UnicodeString s(reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()));
  std::string out;
  s.toUTF8String(out);
  return out;
}

int32_t TextUtil::javaHash(std::string_view utf8) {
  // Unsigned, because the hash is meant to wrap and signed overflow is undefined. "ab" gives 31 *
  // 97 + 98 = 3105. A character beyond U+FFFF adds two steps, one for each surrogate.
  uint32_t h = 0;
  for (char16_t unit : toUtf16(utf8)) h = 31u * h + static_cast<uint32_t>(unit);
  return static_cast<int32_t>(h);
}

bool TextUtil::isValidUtf8(std::string_view bytes) {
  int32_t i = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  auto length = static_cast<int32_t>(bytes.size());
  while (i < length) {
    UChar32 c;
    U8_NEXT(data, i, length, c);
    // U8_NEXT has already moved i past what it read, and makes c negative for an ill-formed
    // sequence. Empty input skips the loop and counts as valid.
    if (c < 0) return false;
  }
  return true;
}

std::string TextUtil::latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Latin-1 values equal their code points, so two bytes are enough: 0xE9 becomes 0xC0 | 3 =
      // 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string TextUtil::toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string TextUtil::trim(std::string_view text) {
  // Cuts control characters as well as spaces. The casts to unsigned keep bytes from 0x80 up from
  // comparing as negative and being cut; text of blanks alone ends with b == e and gives "".
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

bool TextUtil::startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool TextUtil::endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::vector<std::string> TextUtil::split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are kept: "a,,b" gives "a", "", "b", a trailing separator adds a last "", and
  // empty text gives one empty part.
  while (true) {
    size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

void TextUtil::appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t TextUtil::codePointCount(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) {
    // Continuation bytes have the form 10xxxxxx, so counting the others counts each character
    // once, at its lead byte.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string TextUtil::toHex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0xF]);
  }
  return out;
}

}  // namespace fw
