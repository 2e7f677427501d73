#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindowListener;

// A recipe of the shelf, by its index in the shelf.
class CraftingRecipeClickListener : public fw::ClickListener {
 public:
  CraftingRecipeClickListener(CraftingWindowListener& listener, int index) : target_(listener), index_(index) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CraftingWindowListener& target_;
  int index_;
};

}  // namespace velmar
