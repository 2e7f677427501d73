#pragma once

#include <functional>

#include "framework/scene/InputListener.h"

namespace velmar {

// Enter or numpad Enter on the key-down: the focus goes (so the typed
// return that follows reaches no field), the on-screen keyboard hides, and
// the form submits. The key is consumed; other keys pass on.
class EnterKeySubmitListener : public fw::InputListener {
 public:
  explicit EnterKeySubmitListener(std::function<void()> submit) : submit_(std::move(submit)) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;

  static bool isEnter(int keycode);

 private:
  std::function<void()> submit_;
};

}  // namespace velmar
