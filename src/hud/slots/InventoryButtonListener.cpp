/*
 * Sends the inventory request on a click, unless the touch was used up closing a slot menu.
 */
#include "hud/slots/InventoryButtonListener.h"

#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"

namespace velmar {

bool InventoryButtonListener::touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) {
  if (hud_.isSlotMenuOpen()) {
    hud_.closeSlotMenu();
    return true;
  }
  return fw::ClickListener::touchDown(event, x, y, pointer, button);
}

void InventoryButtonListener::clicked(fw::InputEvent&, float, float) {
  // While the shop window is open a click sends nothing, and the same holds without a game client.
  if (hud_.isShopWindowOpen()) return;
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, kInventoryChoice);
}

}  // namespace velmar
