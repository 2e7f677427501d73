/*
 * Runs the callback it was built with when the button is clicked; with an empty callback, a click
 * has no effect here.
 */
#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// The world map's close button.
class WorldMapCloseListener : public fw::ClickListener {
 public:
  explicit WorldMapCloseListener(std::function<void()> close) : close_(std::move(close)) {}
  void clicked(fw::InputEvent&, float, float) override {
    if (close_) close_();
  }

 private:
  std::function<void()> close_;
};

}  // namespace velmar
