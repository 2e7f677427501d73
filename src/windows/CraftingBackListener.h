#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindowListener;

// Back to the shelf (the server sends it).
class CraftingBackListener : public fw::ClickListener {
 public:
  explicit CraftingBackListener(CraftingWindowListener& listener) : target_(listener) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CraftingWindowListener& target_;
};

}  // namespace velmar
