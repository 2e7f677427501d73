#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// Runs the action of a menu's text button.
class MenuButtonClickListener : public fw::ClickListener {
 public:
  explicit MenuButtonClickListener(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::function<void()> onClick_;
};

}  // namespace velmar
