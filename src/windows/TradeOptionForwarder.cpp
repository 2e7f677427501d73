#include "windows/TradeOptionForwarder.h"

#include "hud/GameUI.h"

namespace velmar {

void TradeOptionForwarder::option(int menuId, int code) { hud_.sendTradeOption(menuId, code); }

}  // namespace velmar
