/*
 * Turns the first key press into one call of finish, which binds or cancels, hands the input back
 * and closes the overlay.
 */
#include "screens/KeyBindCaptureInput.h"

#include "core/KeyBindings.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "screens/KeyBindCaptureOverlay.h"

namespace velmar {

bool KeyBindCaptureInput::keyDown(int keycode) {
  finish(keycode != fw::Keys::ESCAPE, keycode);
  return true;
}

bool KeyBindCaptureInput::touchDown(int, int, int, int) {
  // The keycode is unused when nothing is bound.
  if (fw::Application::hasCurrent() && fw::Application::current().isMobile()) finish(false, 0);
  return true;
}

void KeyBindCaptureInput::finish(bool bind, int keycode) {
  // Closing happens once, so later presses change nothing.
  if (finished_) return;
  finished_ = true;
  // Removing the overlay releases its hold on this handler, which is
  // still running.
  std::shared_ptr<KeyBindCaptureInput> keep = shared_from_this();
  if (bind) KeyBindings::setKey(action_, keycode);
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setInputProcessor(previous_);
  // Moved to a local and run last, so the completion finds the key bound and the previous
  // processor back.
  std::function<void()> completion = std::move(completion_);
  overlay_.close();
  if (completion) completion();
}

}  // namespace velmar
