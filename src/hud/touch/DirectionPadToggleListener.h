#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// A click on the pad toggle button flips the pad and lays the HUD out
// again (both in the one action it is given).
class DirectionPadToggleListener : public fw::ClickListener {
 public:
  explicit DirectionPadToggleListener(std::function<void()> toggle) : toggle_(std::move(toggle)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::function<void()> toggle_;
};

}  // namespace velmar
