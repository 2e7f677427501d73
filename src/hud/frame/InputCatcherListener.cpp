/*
 * Claims each touch-down by returning true, whatever its position or button.
 */
#include "hud/frame/InputCatcherListener.h"

namespace velmar {

bool InputCatcherListener::touchDown(fw::InputEvent&, float, float, int, int) { return true; }

}  // namespace velmar
