/*
 * Sends the text-box choice as a footer choice of menu 0, and does nothing when the HUD has no
 * client.
 */
#include "hud/frame/InfoTextClickListener.h"

#include "hud/frame/GameUI.h"
#include "hud/frame/InfoTextBox.h"
#include "net/game/GameClient.h"

namespace velmar {

void InfoTextClickListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, InfoTextBox::kTextBoxChoice);
}

}  // namespace velmar
