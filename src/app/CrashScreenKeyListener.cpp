/*
 * Turns key presses into CrashScreen calls, returning true only for the keys it handles.
 */
#include "app/CrashScreenKeyListener.h"

#include "app/CrashScreen.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"

namespace velmar {

namespace {

// Either Control key counts. Without a current application there is no input to ask, so the answer
// is false.
bool controlHeld() {
  if (!fw::Application::hasCurrent()) return false;
  fw::Input& input = fw::Application::current().getInput();
  return input.isKeyPressed(fw::Keys::CONTROL_LEFT) || input.isKeyPressed(fw::Keys::CONTROL_RIGHT);
}

}  // namespace

bool CrashScreenKeyListener::keyDown(fw::InputEvent&, int keycode) {
  if (keycode == fw::Keys::ESCAPE) {
    screen_.close();
    return true;
  }
  if (keycode == fw::Keys::C && controlHeld()) {
    screen_.copyReport();
    return true;
  }
  return false;
}

}  // namespace velmar
