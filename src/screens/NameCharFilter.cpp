/*
 * Lets a character through when ICU counts it as alphabetic and the text is below the limit, so
 * digits, spaces and punctuation are refused.
 */
#include "screens/NameCharFilter.h"

#include <unicode/uchar.h>

#include "framework/scene/TextField.h"
#include "screens/FormFields.h"

namespace velmar {

bool NameCharFilter::isNameCharacter(char32_t character) {
  return u_isUAlphabetic(static_cast<UChar32>(character)) != 0;
}

bool NameCharFilter::acceptChar(const fw::TextField& field, char32_t character) {
  return isNameCharacter(character) && static_cast<int>(field.getModel().length()) < FormFields::kMaxLength;
}

}  // namespace velmar
