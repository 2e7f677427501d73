/*
 * Submits a menu's input on either ENTER key and leaves other keys unhandled.
 */
#include "ui/InputEnterListener.h"

#include "framework/core/Keys.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

bool InputEnterListener::isEnter(int keycode) {
  return keycode == fw::Keys::ENTER || keycode == fw::Keys::NUMPAD_ENTER;
}

void InputEnterListener::submit() {
  // Submitting closes the menu and may drop this listener; the copy keeps the spec, and with it
  // input_, alive until the call returns.
  std::shared_ptr<const GameMenuSpec> keep = spec_;
  GameMenuOverlay::submitInput(input_);
}

bool InputEnterListener::keyDown(fw::InputEvent&, int keycode) {
  if (!isEnter(keycode)) return false;
  submit();
  return true;
}

}  // namespace velmar
