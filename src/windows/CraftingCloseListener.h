#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindow;

// Close: the window hides, then the server is told.
class CraftingCloseListener : public fw::ClickListener {
 public:
  explicit CraftingCloseListener(CraftingWindow& window) : target_(window) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CraftingWindow& target_;
};

}  // namespace velmar
