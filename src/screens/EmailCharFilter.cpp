/*
 * Judges one character at a time: a field of length 99 takes another, 100 refuses.
 */
#include "screens/EmailCharFilter.h"

#include "framework/scene/TextField.h"

namespace velmar {

bool EmailCharFilter::acceptChar(const fw::TextField& field, char32_t character) {
  return isEmailCharacter(character) && static_cast<int>(field.getModel().length()) < kMaxLength;
}

}  // namespace velmar
