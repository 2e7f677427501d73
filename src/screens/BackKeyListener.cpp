#include "screens/BackKeyListener.h"

#include "framework/core/Keys.h"

namespace velmar {

bool BackKeyListener::isBack(int keycode) { return keycode == fw::Keys::BACK || keycode == fw::Keys::ESCAPE; }

bool BackKeyListener::keyDown(fw::InputEvent&, int keycode) {
  if (!isBack(keycode)) return false;
  if (leave_) leave_();
  return true;
}

}  // namespace velmar
