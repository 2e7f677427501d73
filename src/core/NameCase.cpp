/*
 * Compares names through ICU's Unicode case folding, which needs no locale. Byte-equal names match
 * at once, without the cost of folding.
 */
#include "core/NameCase.h"

#include <unicode/unistr.h>

namespace velmar {

std::string NameCase::fold(std::string_view name) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  s.foldCase();
  std::string out;
  s.toUTF8String(out);
  return out;
}

bool NameCase::equalsIgnoreCase(std::string_view a, std::string_view b) { return a == b || fold(a) == fold(b); }

}  // namespace velmar
