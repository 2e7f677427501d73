/*
 * Runs the stored action on a click, if there is one.
 */
#include "hud/touch/DirectionPadToggleListener.h"

namespace velmar {

void DirectionPadToggleListener::clicked(fw::InputEvent&, float, float) {
  if (toggle_) toggle_();
}

}  // namespace velmar
