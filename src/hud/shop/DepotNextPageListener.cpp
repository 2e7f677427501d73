/*
 * Forwards the click to the shop window, which decides whether to request a page.
 */
#include "hud/shop/DepotNextPageListener.h"

#include "hud/shop/ShopWindow.h"

namespace velmar {

void DepotNextPageListener::clicked(fw::InputEvent&, float, float) { window_.nextPage(); }

}  // namespace velmar
