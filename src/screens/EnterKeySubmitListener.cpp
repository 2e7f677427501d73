/*
 * Turns an Enter key-down into a submit; the focus is dropped before the callback, so a focus the
 * callback sets is not undone.
 */
#include "screens/EnterKeySubmitListener.h"

#include "framework/core/Keys.h"
#include "framework/scene/InputEvent.h"
#include "screens/FormFields.h"

namespace velmar {

bool EnterKeySubmitListener::isEnter(int keycode) {
  return keycode == fw::Keys::ENTER || keycode == fw::Keys::NUMPAD_ENTER;
}

bool EnterKeySubmitListener::keyDown(fw::InputEvent& event, int keycode) {
  if (!isEnter(keycode)) return false;
  FormFields::dropFocus(event.getStage());
  if (submit_) submit_();
  return true;
}

}  // namespace velmar
