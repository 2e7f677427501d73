#include "ui/MenuKeyListener.h"

#include "framework/core/Keys.h"

namespace velmar {

bool MenuKeyListener::keyDown(fw::InputEvent&, int keycode) {
  if (keycode != fw::Keys::BACK && keycode != fw::Keys::ESCAPE) return false;
  // A copy: the action may end the menu that holds this listener.
  std::function<void()> action = action_;
  if (action) action();
  return true;
}

}  // namespace velmar
