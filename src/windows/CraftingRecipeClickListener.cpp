/*
 * Passes the click on as the cell's shelf index, ignoring its position.
 */
#include "windows/CraftingRecipeClickListener.h"

#include "windows/CraftingWindowListener.h"

namespace velmar {

void CraftingRecipeClickListener::clicked(fw::InputEvent&, float, float) { target_.onRecipeSelected(index_); }

}  // namespace velmar
