/*
 * Passes a click on as onFavourite and keeps no favourite state itself.
 */
#include "windows/CraftingFavouriteListener.h"

#include "windows/CraftingWindowListener.h"

namespace velmar {

void CraftingFavouriteListener::clicked(fw::InputEvent&, float, float) { target_.onFavourite(); }

}  // namespace velmar
