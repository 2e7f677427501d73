#pragma once

#include "framework/scene/TextFieldFilter.h"

namespace velmar {

// Passwords: any character while the field holds fewer than ten.
class PasswordCharFilter : public fw::TextFieldFilter {
 public:
  bool acceptChar(const fw::TextField& field, char32_t character) override;
};

}  // namespace velmar
