/*
 * Decodes UTF-8 one code point per call, with the position held by the caller. The caller must
 * keep pos below text.size(), since the first byte is read without a bounds check.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// Reads one code point at pos and advances pos; malformed bytes give U+FFFD
// and advance by one byte.
inline uint32_t nextCodePoint(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t first = byte(pos);
  if (first < 0x80) {
    ++pos;
    return first;
  }
  int length = 0;
  uint32_t cp = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2;
    cp = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    cp = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    cp = first & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + static_cast<size_t>(length) > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    uint8_t next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  // The smallest value each length may encode, so C0 80, which decodes to 0, is refused as
  // overlong.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<size_t>(length);
  return cp;
}

}  // namespace fw
