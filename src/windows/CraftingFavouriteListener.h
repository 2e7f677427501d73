#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindowListener;

// Toggles the recipe shown as a favourite.
class CraftingFavouriteListener : public fw::ClickListener {
 public:
  explicit CraftingFavouriteListener(CraftingWindowListener& listener) : target_(listener) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CraftingWindowListener& target_;
};

}  // namespace velmar
