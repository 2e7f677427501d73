#pragma once

#include <functional>

#include "framework/scene/InputListener.h"

namespace velmar {

// BACK and ESCAPE run the action and count as handled; other keys pass.
class MenuKeyListener : public fw::InputListener {
 public:
  explicit MenuKeyListener(std::function<void()> action) : action_(std::move(action)) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;

 private:
  std::function<void()> action_;
};

}  // namespace velmar
