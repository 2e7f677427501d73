#pragma once

#include "framework/scene/TextFieldFilter.h"

namespace velmar {

// E-mail addresses: printable ASCII without the blank (codes 33 to 126),
// while the field holds fewer than kMaxLength characters.
class EmailCharFilter : public fw::TextFieldFilter {
 public:
  static constexpr int kMaxLength = 100;
  bool acceptChar(const fw::TextField& field, char32_t character) override;
  static bool isEmailCharacter(char32_t character) { return character >= 33 && character <= 126; }
};

}  // namespace velmar
