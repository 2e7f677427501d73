#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// The world map's zoom button: each click steps to the next radius.
class WorldMapZoomListener : public fw::ClickListener {
 public:
  explicit WorldMapZoomListener(std::function<void()> zoom) : zoom_(std::move(zoom)) {}
  void clicked(fw::InputEvent&, float, float) override {
    if (zoom_) zoom_();
  }

 private:
  std::function<void()> zoom_;
};

}  // namespace velmar
