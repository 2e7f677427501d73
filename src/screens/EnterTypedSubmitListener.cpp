/*
 * Treats a typed line break as a submit: focus dropped first, then the callback, if one is set.
 */
#include "screens/EnterTypedSubmitListener.h"

#include "framework/scene/TextField.h"
#include "screens/FormFields.h"

namespace velmar {

void EnterTypedSubmitListener::keyTyped(fw::TextField& field, char32_t character) {
  if (character != U'\n' && character != U'\r') return;
  FormFields::dropFocus(field.getStage());
  if (submit_) submit_();
}

}  // namespace velmar
