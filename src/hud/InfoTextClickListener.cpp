/*
 * Turns a click into a menu footer choice naming the text box; without a game client it does
 * nothing.
 */
#include "hud/InfoTextClickListener.h"

#include "hud/GameUI.h"
#include "hud/InfoTextBox.h"
#include "net/GameClient.h"

namespace velmar {

void InfoTextClickListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, InfoTextBox::kTextBoxChoice);
}

}  // namespace velmar
