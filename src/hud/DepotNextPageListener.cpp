/*
 * Turns a click into a step to the window's next page.
 */
#include "hud/DepotNextPageListener.h"

#include "hud/ShopWindow.h"

namespace velmar {

void DepotNextPageListener::clicked(fw::InputEvent&, float, float) { window_.nextPage(); }

}  // namespace velmar
