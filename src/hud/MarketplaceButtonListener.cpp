/*
 * Sends the marketplace choice to the server on a click, provided the HUD has a game client.
 */
#include "hud/MarketplaceButtonListener.h"

#include "hud/GameUI.h"
#include "net/GameClient.h"

namespace velmar {

void MarketplaceButtonListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, kMarketplaceChoice);
}

}  // namespace velmar
