/*
 * Sends the server the marketplace footer choice on a click; without a game client the click does
 * nothing.
 */
#include "hud/frame/MarketplaceButtonListener.h"

#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"

namespace velmar {

void MarketplaceButtonListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, kMarketplaceChoice);
}

}  // namespace velmar
