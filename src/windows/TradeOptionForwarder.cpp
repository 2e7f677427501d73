/*
 * Passes the menu id and button code on to the HUD unchanged.
 */
#include "windows/TradeOptionForwarder.h"

#include "hud/frame/GameUI.h"

namespace velmar {

void TradeOptionForwarder::option(int menuId, int code) { hud_.sendTradeOption(menuId, code); }

}  // namespace velmar
