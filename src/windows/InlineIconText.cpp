/*
 * Recognises icon triples and gaps on UTF-16 text, so that a triple is three units; the row test
 * and the plain text both rely on iconAt.
 */
#include "windows/InlineIconText.h"

#include "framework/core/TextUtil.h"
#include "ui/UiAssets.h"

namespace velmar {

int InlineIconText::iconAt(std::u16string_view text, size_t i) {
  if (i + 2 >= text.size() || text[i] != 0xEE || text[i + 1] != 0x80) return -1;
  if (text[i + 2] < 0x81) return -1;
  // 0x81 is icon 0, so 0x83 gives index 2.
  const size_t index = static_cast<size_t>(text[i + 2] - 0x81);
  return index < UiAssets::symbolIcons().size() ? static_cast<int>(index) : -1;
}

bool InlineIconText::needsRichRow(std::string_view text) {
  const std::u16string t = fw::TextUtil::toUtf16(text);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == kGap || iconAt(t, i) >= 0) return true;
  }
  return false;
}

std::string InlineIconText::plainLine(std::string_view text) {
  const std::u16string t = fw::TextUtil::toUtf16(text);
  std::u16string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (iconAt(t, i) >= 0) {
      // Two units are skipped here, the third by the loop's own step.
      i += 2;
    } else {
      out.push_back(t[i] == kGap ? u' ' : t[i]);
    }
  }
  return fw::TextUtil::fromUtf16(out);
}

}  // namespace velmar
