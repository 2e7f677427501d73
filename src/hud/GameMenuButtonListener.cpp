/*
 * Opens the game menu on the HUD when clicked.
 */
#include "hud/GameMenuButtonListener.h"

#include "hud/GameUI.h"

namespace velmar {

void GameMenuButtonListener::clicked(fw::InputEvent&, float, float) {
  hud_.openGameMenu();
}

}  // namespace velmar
