#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <functional>

#include "framework/core/InputProcessor.h"
#include "framework/core/Keys.h"

namespace fw {

// The input state a back-end feeds: key polling, the pointer, the current
// processor and the on-screen keyboard. Render thread only.
class Input {
 public:
  static constexpr int MAX_POINTERS = 20;

  bool isKeyPressed(int keycode) const;
  // True only during the frame in which the key went down, whoever handled it.
  bool isKeyJustPressed(int keycode) const;
  bool isTouched(int pointer = 0) const;
  bool isButtonPressed(int button) const;
  int getX(int pointer = 0) const;
  int getY(int pointer = 0) const;

  void setInputProcessor(InputProcessor* processor) { processor_ = processor; }
  InputProcessor* getInputProcessor() const { return processor_; }

  // Shows or hides the on-screen keyboard; does nothing where there is none.
  void setOnscreenKeyboardVisible(bool visible);
  bool isOnscreenKeyboardVisible() const { return keyboardVisible_; }
  void setHasOnscreenKeyboard(bool has) { hasOnscreenKeyboard_ = has; }
  // Called whenever the on-screen keyboard is asked to show or hide (the iOS
  // stand-in records it).
  void setOnscreenKeyboardHook(std::function<void(bool)> hook) { keyboardHook_ = std::move(hook); }

  // Back-end side: feed an event, which updates the state and then goes to
  // the processor. Each returns what the processor returned.
  bool keyDown(int keycode);
  // An auto-repeat of a held key: the processor hears another key-down (so
  // text fields keep moving), but the key is not just pressed again.
  bool keyRepeated(int keycode);
  bool keyUp(int keycode);
  bool keyTyped(char32_t character);
  bool touchDown(int x, int y, int pointer, int button);
  bool touchUp(int x, int y, int pointer, int button);
  bool touchDragged(int x, int y, int pointer);
  bool mouseMoved(int x, int y);
  bool scrolled(float amountX, float amountY);
  // Ends a frame: keys stop counting as just pressed.
  void endFrame();

 private:
  static bool inRange(int keycode) { return keycode >= 0 && keycode <= Keys::MAX_KEYCODE; }
  std::bitset<Keys::MAX_KEYCODE + 1> pressed_;
  std::bitset<Keys::MAX_KEYCODE + 1> justPressed_;
  int pressedCount_ = 0;
  bool anyJustPressed_ = false;
  std::array<bool, MAX_POINTERS> touched_{};
  std::array<int, MAX_POINTERS> x_{};
  std::array<int, MAX_POINTERS> y_{};
  std::array<bool, 5> buttons_{};
  InputProcessor* processor_ = nullptr;
  bool keyboardVisible_ = false;
  bool hasOnscreenKeyboard_ = false;
  std::function<void(bool)> keyboardHook_;
};

}  // namespace fw
