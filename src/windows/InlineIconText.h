#pragma once

#include <string>
#include <string_view>

namespace velmar {

// Inline icons in server texts: U+00EE U+0080 c stands for icon c - 0x81
// of the catalogue's inline icons, but only when that icon exists; any
// other triple is plain text. U+0001 marks a flexible gap.
class InlineIconText {
 public:
  static constexpr char16_t kGap = 0x0001;

  InlineIconText() = delete;

  // The icon index of a valid triple starting at i, or -1.
  static int iconAt(std::u16string_view text, size_t i);
  // Whether the text needs the rich row (a gap or a valid icon).
  static bool needsRichRow(std::string_view text);
  // The text with valid icon triples removed and gaps shown as blanks.
  static std::string plainLine(std::string_view text);
};

}  // namespace velmar
