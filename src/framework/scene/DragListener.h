#pragma once

#include "framework/scene/InputListener.h"

namespace fw {

// Detects a drag: a press that then moves out of the tap square. Reports
// start, each move and stop with positions in the listener actor's
// coordinates.
class DragListener : public InputListener {
 public:
  explicit DragListener(int button = 0) : button_(button) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(InputEvent& event, float x, float y, int pointer) override;
  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override;

  virtual void dragStart(InputEvent& event, float x, float y, int pointer) {}
  virtual void drag(InputEvent& event, float x, float y, int pointer) {}
  virtual void dragStop(InputEvent& event, float x, float y, int pointer) {}

  // Ends the current drag without a dragStop.
  void cancel();
  bool isDragging() const { return dragging_; }
  void setTapSquareSize(float halfTapSquareSize) { tapSquareSize_ = halfTapSquareSize; }
  float getTapSquareSize() const { return tapSquareSize_; }
  float getTouchDownX() const { return touchDownX_; }
  float getTouchDownY() const { return touchDownY_; }
  float getStageTouchDownX() const { return stageTouchDownX_; }
  float getStageTouchDownY() const { return stageTouchDownY_; }
  // Movement since the last drag event.
  float getDeltaX() const { return deltaX_; }
  float getDeltaY() const { return deltaY_; }
  float getDragDistance() const;
  int getButton() const { return button_; }
  void setButton(int button) { button_ = button; }

 private:
  float tapSquareSize_ = 14;
  float touchDownX_ = -1, touchDownY_ = -1, stageTouchDownX_ = -1, stageTouchDownY_ = -1;
  float dragStartX_ = 0, dragStartY_ = 0, dragLastX_ = 0, dragLastY_ = 0;
  float deltaX_ = 0, deltaY_ = 0;
  int pressedPointer_ = -1;
  int button_;
  bool dragging_ = false;
};

}  // namespace fw
