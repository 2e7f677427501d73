#pragma once

#include <functional>

#include "framework/scene/InputListener.h"

namespace velmar {

// Back (the phone's key) and Escape leave the screen: the key is taken and
// the action runs; every other key passes on.
class BackKeyListener : public fw::InputListener {
 public:
  explicit BackKeyListener(std::function<void()> leave) : leave_(std::move(leave)) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;
  static bool isBack(int keycode);

 private:
  std::function<void()> leave_;
};

}  // namespace velmar
