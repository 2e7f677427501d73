/*
 * Passes Escape to the HUD's chain and returns its answer, so an unconsumed Escape stays
 * unhandled.
 */
#include "hud/frame/GameUIKeyListener.h"

#include "framework/core/Keys.h"
#include "hud/frame/GameUI.h"

namespace velmar {

bool GameUIKeyListener::keyDown(fw::InputEvent&, int keycode) {
  if (keycode != fw::Keys::ESCAPE) return false;
  return hud_.handleEscape();
}

}  // namespace velmar
