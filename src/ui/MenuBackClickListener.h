#pragma once

#include <memory>

#include "framework/scene/ClickListener.h"

namespace velmar {

struct GameMenuSpec;

// The header's back button: from the row-action pane back to the rows,
// else the menu's own back action.
class MenuBackClickListener : public fw::ClickListener {
 public:
  explicit MenuBackClickListener(std::shared_ptr<const GameMenuSpec> spec) : spec_(std::move(spec)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::shared_ptr<const GameMenuSpec> spec_;
};

}  // namespace velmar
