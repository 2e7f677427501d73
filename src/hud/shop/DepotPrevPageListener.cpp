/*
 * Forwards the click to the shop window, which ignores it on page 0.
 */
#include "hud/shop/DepotPrevPageListener.h"

#include "hud/shop/ShopWindow.h"

namespace velmar {

void DepotPrevPageListener::clicked(fw::InputEvent&, float, float) { window_.previousPage(); }

}  // namespace velmar
