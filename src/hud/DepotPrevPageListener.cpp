/*
 * Turns a click into a step to the window's previous page.
 */
#include "hud/DepotPrevPageListener.h"

#include "hud/ShopWindow.h"

namespace velmar {

void DepotPrevPageListener::clicked(fw::InputEvent&, float, float) { window_.previousPage(); }

}  // namespace velmar
