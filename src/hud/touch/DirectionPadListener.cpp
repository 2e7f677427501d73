/*
 * Passes presses, drags and releases on the pad to the HUD.
 */
#include "hud/touch/DirectionPadListener.h"

#include "world/GameUiPort.h"

namespace velmar {

bool DirectionPadListener::touchDown(fw::InputEvent&, float x, float y, int, int) {
  // Forgetting the last code first lets a new press in the same direction send it again.
  hud_.resetDirectionPadCode();
  hud_.updateDirectionPad(x, y);
  return true;
}

void DirectionPadListener::touchDragged(fw::InputEvent&, float x, float y, int) { hud_.updateDirectionPad(x, y); }

void DirectionPadListener::touchUp(fw::InputEvent&, float, float, int, int) {
  hud_.resetDirectionPadCode();
  if (auto stop = hud_.getStopWalkingAction()) stop();
}

}  // namespace velmar
