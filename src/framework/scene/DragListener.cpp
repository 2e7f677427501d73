/*
 * Turns the touches of one pointer into drag callbacks. A press records where it began, a move out
 * of the tap square fires dragStart, and the release fires dragStop only if a drag had begun.
 * pressedPointer_ ties these together: -1 means idle, and other pointers are ignored until
 * cancel() resets it.
 */
#include "framework/scene/DragListener.h"

#include <cmath>

#include "framework/scene/InputEvent.h"

namespace fw {

bool DragListener::touchDown(InputEvent& event, float x, float y, int pointer, int button) {
  if (pressedPointer_ != -1) return false;
  if (pointer == 0 && button_ != -1 && button != button_) return false;
  pressedPointer_ = pointer;
  touchDownX_ = x;
  touchDownY_ = y;
  stageTouchDownX_ = event.getStageX();
  stageTouchDownY_ = event.getStageY();
  return true;
}

void DragListener::touchDragged(InputEvent& event, float x, float y, int pointer) {
  if (pointer != pressedPointer_) return;
  // The comparison is strict on each axis: with a size of 14, a press at x = 100 starts dragging
  // at 115, not at 114.
  if (!dragging_ && (std::abs(touchDownX_ - x) > tapSquareSize_ || std::abs(touchDownY_ - y) > tapSquareSize_)) {
    dragging_ = true;
    dragStartX_ = x;
    dragStartY_ = y;
    dragStart(event, x, y, pointer);
    dragLastX_ = x;
    dragLastY_ = y;
  }
  // Tested afresh because dragStart may have called cancel(); otherwise the starting move also
  // reports a drag, with a delta of 0.
  if (dragging_) {
    deltaX_ = x - dragLastX_;
    deltaY_ = y - dragLastY_;
    dragLastX_ = x;
    dragLastY_ = y;
    drag(event, x, y, pointer);
  }
}

void DragListener::touchUp(InputEvent& event, float x, float y, int pointer, int button) {
  if (pointer != pressedPointer_) return;
  if (button_ != -1 && button != button_) return;
  if (dragging_) dragStop(event, x, y, pointer);
  cancel();
}

void DragListener::cancel() {
  dragging_ = false;
  pressedPointer_ = -1;
}

float DragListener::getDragDistance() const {
  return std::sqrt((dragLastX_ - dragStartX_) * (dragLastX_ - dragStartX_) +
                   (dragLastY_ - dragStartY_) * (dragLastY_ - dragStartY_));
}

}  // namespace fw
