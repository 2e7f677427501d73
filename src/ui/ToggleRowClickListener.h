#pragma once

#include <memory>

#include "framework/scene/ClickListener.h"

namespace fw {
class Button;
}

namespace velmar {

struct GameMenuSpec;
struct MenuItemSpec;

// A toggle row: a click flips the checkbox, plays the toggle sound and
// hands the new state on.
class ToggleRowClickListener : public fw::ClickListener {
 public:
  // The menu description keeps the row alive.
  ToggleRowClickListener(fw::Button& button, std::shared_ptr<const GameMenuSpec> spec, const MenuItemSpec& row)
      : button_(&button), spec_(std::move(spec)), row_(row) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  fw::Button* button_;  // inside the row holding this listener
  std::shared_ptr<const GameMenuSpec> spec_;
  const MenuItemSpec& row_;
};

}  // namespace velmar
