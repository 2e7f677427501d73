/*
 * Remembers for each touch whether it ever strayed past the tolerance; coming back to the start
 * does not make it a click again.
 */
#include "windows/DragTolerantClickListener.h"

#include <cmath>

#include "framework/scene/InputEvent.h"

namespace velmar {

bool DragTolerantClickListener::touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) {
  dragged_ = false;
  // Stage coordinates are used because a scrolling grid moves the cell along, which would hide the
  // drag in local ones.
  downX_ = event.getStageX();
  downY_ = event.getStageY();
  return fw::ClickListener::touchDown(event, x, y, pointer, button);
}

void DragTolerantClickListener::touchDragged(fw::InputEvent& event, float x, float y, int pointer) {
  if (std::fabs(event.getStageX() - downX_) > kTolerance || std::fabs(event.getStageY() - downY_) > kTolerance) {
    dragged_ = true;
  }
  fw::ClickListener::touchDragged(event, x, y, pointer);
}

void DragTolerantClickListener::clicked(fw::InputEvent&, float, float) {
  if (!dragged_ && action_) action_();
}

}  // namespace velmar
