#pragma once

namespace velmar {

// The player's choices in the crafting window.
class CraftingWindowListener {
 public:
  virtual ~CraftingWindowListener() = default;
  // index: the recipe's place in the shelf the server sent (0-based).
  virtual void onRecipeSelected(int index) = 0;
  virtual void onBrew() = 0;
  virtual void onBack() = 0;
  virtual void onClose() = 0;
  virtual void onFavourite() = 0;
};

}  // namespace velmar
