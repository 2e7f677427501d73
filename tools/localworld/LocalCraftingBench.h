#pragma once

#include <cstdint>
#include <vector>

#include "LocalReply.h"

namespace velmar::localworld {

// The bench in the eastern hut: a look at it shows the recipe list (202);
// every bench action (171) is answered: a recipe picked shows its
// ingredients, brewing reports what was made, back returns to the list,
// closing says so, a favourite mark shows the view again with the mark.
class LocalCraftingBench {
 public:

  void open(const LocalReply& reply);
  bool onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply);

  static constexpr int kRecipeCount = 3;

 private:
  void showList(const LocalReply& reply) const;
  void showRecipe(const LocalReply& reply) const;

  bool open_ = false;
  int recipe_ = -1;  // -1: the list is shown
  bool favourite_[kRecipeCount] = {false, false, false};
  int brewed_[kRecipeCount] = {0, 0, 0};
};

}  // namespace velmar::localworld
