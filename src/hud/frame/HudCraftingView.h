/*
 * An abstract window that the HUD owns and fills through a list view and a detail view, without
 * depending on how either is drawn.
 */
#pragma once

#include <string>
#include <vector>

namespace velmar {

// The crafting window as the HUD drives it; the windows layer draws it.
// Render thread.
class HudCraftingView {
 public:
  // Virtual because GameUI holds the window through a unique_ptr to this base and destroys it that
  // way.
  virtual ~HudCraftingView() = default;
  virtual void showRecipeList(const std::string& title, const std::vector<int>& itemIds,
                              const std::vector<std::string>& names, const std::vector<bool>& ready,
                              const std::vector<int>& categories, const std::vector<bool>& favourites) = 0;
  // The strings and lists arrive by reference, so an implementation that needs them after the call
  // must copy them.
  virtual void showRecipeDetail(const std::string& name, int itemId, const std::string& description,
                                bool brewAllowed, const std::string& warning,
                                const std::vector<int>& ingredientIds,
                                const std::vector<std::string>& ingredientNames, const std::vector<int>& have,
                                const std::vector<int>& need, bool favourite) = 0;
  virtual bool isOpen() const = 0;
  virtual void hide() = 0;
};

}  // namespace velmar
