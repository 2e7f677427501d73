/*
 * Turns input events into state that can be polled, and passes them on to the processor if there
 * is one. State is updated before the processor is called, so a callback that polls sees the new
 * values. The result is the processor's answer, or false without one. endFrame() must follow the
 * frame's polling, as it clears the just-pressed keys but not the held ones.
 */
#include "framework/core/Input.h"

namespace fw {

bool Input::isKeyPressed(int keycode) const {
  if (keycode == Keys::ANY_KEY) return pressedCount_ > 0;
  return inRange(keycode) && pressed_.test(static_cast<size_t>(keycode));
}

bool Input::isKeyJustPressed(int keycode) const {
  if (keycode == Keys::ANY_KEY) return anyJustPressed_;
  return inRange(keycode) && justPressed_.test(static_cast<size_t>(keycode));
}

bool Input::isTouched(int pointer) const { return pointer >= 0 && pointer < MAX_POINTERS && touched_[pointer]; }

bool Input::isButtonPressed(int button) const { return button >= 0 && button < 5 && buttons_[button]; }

int Input::getX(int pointer) const { return pointer >= 0 && pointer < MAX_POINTERS ? x_[pointer] : 0; }
int Input::getY(int pointer) const { return pointer >= 0 && pointer < MAX_POINTERS ? y_[pointer] : 0; }

// The hook hears each request, but visibility is recorded only when there is an on-screen
// keyboard.
void Input::setOnscreenKeyboardVisible(bool visible) {
  if (keyboardHook_) keyboardHook_(visible);
  if (!hasOnscreenKeyboard_) return;
  keyboardVisible_ = visible;
}

bool Input::keyDown(int keycode) {
  if (inRange(keycode)) {
    auto index = static_cast<size_t>(keycode);
    // Keeps pressedCount_ equal to the number of set bits: two downs without an up count once, so
    // one up returns it to 0.
    if (!pressed_.test(index)) {
      pressed_.set(index);
      ++pressedCount_;
    }
    justPressed_.set(index);
    anyJustPressed_ = true;
  }
  return processor_ && processor_->keyDown(keycode);
}

// Leaves justPressed_ alone, so a key pressed and released within one frame is still noticed.
bool Input::keyUp(int keycode) {
  if (inRange(keycode)) {
    auto index = static_cast<size_t>(keycode);
    if (pressed_.test(index)) {
      pressed_.reset(index);
      --pressedCount_;
    }
  }
  return processor_ && processor_->keyUp(keycode);
}

// A repeat of a held key reaches the processor as another keyDown without marking it just pressed.
bool Input::keyRepeated(int keycode) {
  if (!isKeyPressed(keycode)) return keyDown(keycode);
  return processor_ && processor_->keyDown(keycode);
}

bool Input::keyTyped(char32_t character) { return processor_ && processor_->keyTyped(character); }

bool Input::touchDown(int x, int y, int pointer, int button) {
  // A pointer outside the arrays is not stored, yet the event is still forwarded.
  if (pointer >= 0 && pointer < MAX_POINTERS) {
    touched_[pointer] = true;
    x_[pointer] = x;
    y_[pointer] = y;
  }
  if (button >= 0 && button < 5) buttons_[button] = true;
  return processor_ && processor_->touchDown(x, y, pointer, button);
}

bool Input::touchUp(int x, int y, int pointer, int button) {
  if (pointer >= 0 && pointer < MAX_POINTERS) {
    touched_[pointer] = false;
    x_[pointer] = x;
    y_[pointer] = y;
  }
  if (button >= 0 && button < 5) buttons_[button] = false;
  return processor_ && processor_->touchUp(x, y, pointer, button);
}

bool Input::touchDragged(int x, int y, int pointer) {
  if (pointer >= 0 && pointer < MAX_POINTERS) {
    x_[pointer] = x;
    y_[pointer] = y;
  }
  return processor_ && processor_->touchDragged(x, y, pointer);
}

// Hovering shares slot 0 with the first pointer and does not mark it touched.
bool Input::mouseMoved(int x, int y) {
  x_[0] = x;
  y_[0] = y;
  return processor_ && processor_->mouseMoved(x, y);
}

bool Input::scrolled(float amountX, float amountY) { return processor_ && processor_->scrolled(amountX, amountY); }

void Input::endFrame() {
  justPressed_.reset();
  anyJustPressed_ = false;
}

}  // namespace fw
