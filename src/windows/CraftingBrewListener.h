/*
 * Turns a click into a brew request to the crafting listener.
 */
#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindowListener;

// Brew the recipe shown.
class CraftingBrewListener : public fw::ClickListener {
 public:
  explicit CraftingBrewListener(CraftingWindowListener& listener) : target_(listener) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  // Held by reference and not owned, so it must outlive this object.
  CraftingWindowListener& target_;
};

}  // namespace velmar
