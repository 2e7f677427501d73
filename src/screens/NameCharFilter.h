#pragma once

#include "framework/scene/TextFieldFilter.h"

namespace velmar {

// Character names: letters of any script (marks that belong to them
// included), while the field holds fewer than ten characters.
class NameCharFilter : public fw::TextFieldFilter {
 public:
  bool acceptChar(const fw::TextField& field, char32_t character) override;
  static bool isNameCharacter(char32_t character);
};

}  // namespace velmar
