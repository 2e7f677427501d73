/*
 * Submits a text area's input on CTRL+ENTER and leaves other keys, plain ENTER included,
 * unhandled.
 */
#include "ui/InputCtrlEnterListener.h"

#include "framework/core/Application.h"
#include "framework/core/Input.h"
#include "framework/core/Keys.h"

namespace velmar {

namespace {

// Without a running application there is no keyboard to ask, so CTRL counts as released.
bool controlHeld() {
  if (!fw::Application::hasCurrent()) return false;
  const fw::Input& input = fw::Application::current().getInput();
  return input.isKeyPressed(fw::Keys::CONTROL_LEFT) || input.isKeyPressed(fw::Keys::CONTROL_RIGHT);
}

}  // namespace

bool InputCtrlEnterListener::keyDown(fw::InputEvent&, int keycode) {
  if (!isEnter(keycode) || !controlHeld()) return false;
  submit();
  return true;
}

}  // namespace velmar
