/*
 * Returning true claims the touch, whatever its position, pointer or button.
 */
#include "ui/BackdropTouchBlocker.h"

namespace velmar {

bool BackdropTouchBlocker::touchDown(fw::InputEvent&, float, float, int, int) { return true; }

}  // namespace velmar
