#pragma once

#include <memory>

#include "framework/scene/InputListener.h"

namespace velmar {

struct GameMenuSpec;
struct MenuItemSpec;

// Commits a slider row when the knob is let go (not on every change).
class SliderReleaseListener : public fw::InputListener {
 public:
  SliderReleaseListener(std::shared_ptr<const GameMenuSpec> spec, const MenuItemSpec& row)
      : spec_(std::move(spec)), row_(row) {}
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;

 private:
  std::shared_ptr<const GameMenuSpec> spec_;
  const MenuItemSpec& row_;
};

}  // namespace velmar
