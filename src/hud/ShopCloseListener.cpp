/*
 * Hands a click to the HUD's leaveShop, ignoring its position and keeping no state.
 */
#include "hud/ShopCloseListener.h"

#include "hud/GameUI.h"

namespace velmar {

void ShopCloseListener::clicked(fw::InputEvent&, float, float) { hud_.leaveShop(); }

}  // namespace velmar
