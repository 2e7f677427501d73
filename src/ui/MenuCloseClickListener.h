#pragma once

#include <memory>

#include "framework/scene/ClickListener.h"

namespace velmar {

struct GameMenuSpec;

// The header's close button: closes the menu, then runs its close action.
class MenuCloseClickListener : public fw::ClickListener {
 public:
  explicit MenuCloseClickListener(std::shared_ptr<const GameMenuSpec> spec) : spec_(std::move(spec)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::shared_ptr<const GameMenuSpec> spec_;
};

}  // namespace velmar
