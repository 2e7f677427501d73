/*
 * Sends the click to the HUD and not to the shop window.
 */
#include "hud/shop/ShopCloseListener.h"

#include "hud/frame/GameUI.h"

namespace velmar {

void ShopCloseListener::clicked(fw::InputEvent&, float, float) { hud_.leaveShop(); }

}  // namespace velmar
