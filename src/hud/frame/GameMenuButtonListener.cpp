/*
 * Forwards a click to the HUD, which opens its game menu.
 */
#include "hud/frame/GameMenuButtonListener.h"

#include "hud/frame/GameUI.h"

namespace velmar {

void GameMenuButtonListener::clicked(fw::InputEvent&, float, float) {
  hud_.openGameMenu();
}

}  // namespace velmar
