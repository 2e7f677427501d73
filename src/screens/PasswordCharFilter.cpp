/*
 * Accepts a character, whatever it is, while the field's text is shorter than
 * FormFields::kMaxLength.
 */
#include "screens/PasswordCharFilter.h"

#include "framework/scene/TextField.h"
#include "screens/FormFields.h"

namespace velmar {

bool PasswordCharFilter::acceptChar(const fw::TextField& field, char32_t) {
  return static_cast<int>(field.getModel().length()) < FormFields::kMaxLength;
}

}  // namespace velmar
