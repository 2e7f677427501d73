#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// A primary-button click (or a touch) on the minimap box toggles the world
// map; other buttons are ignored. On the box only: a click on the image
// inside reaches it once, on its way up.
class MinimapClickListener : public fw::ClickListener {
 public:
  explicit MinimapClickListener(std::function<void()> toggle) : toggle_(std::move(toggle)) { setButton(0); }
  void clicked(fw::InputEvent&, float, float) override {
    if (toggle_) toggle_();
  }

 private:
  std::function<void()> toggle_;
};

}  // namespace velmar
