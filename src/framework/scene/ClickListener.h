#pragma once

#include <cstdint>
#include <functional>

#include "framework/scene/InputListener.h"

namespace fw {

// Detects clicks: a press on the actor released over it, or released
// within the tap square around the press. Tracks pressed and over states.
class ClickListener : public InputListener {
 public:
  using ClickedFn = std::function<void(InputEvent& event, float x, float y)>;

  static constexpr float kDefaultTapSquareSize = 14;
  static constexpr float kDefaultVisualPressedDuration = 0.1f;

  // button: the button that clicks (0 primary, -1 any).
  explicit ClickListener(int button = 0) : button_(button) {}
  explicit ClickListener(ClickedFn onClicked, int button = 0) : button_(button), onClicked_(std::move(onClicked)) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(InputEvent& event, float x, float y, int pointer) override;
  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override;
  void enter(InputEvent& event, float x, float y, int pointer, Actor* fromActor) override;
  void exit(InputEvent& event, float x, float y, int pointer, Actor* toActor) override;

  // Called after a click; runs the function given at construction.
  virtual void clicked(InputEvent& event, float x, float y);

  // Abandons the current press: the touch-up that follows clicks nothing.
  void cancel();
  // True when (x, y), in the listener actor's coordinates, is over the actor
  // (or within the tap square of the press).
  virtual bool isOver(Actor& actor, float x, float y) const;
  bool inTapSquare(float x, float y) const;
  bool inTapSquare() const { return tapSquareValid_; }
  // Forgets the press position: from now on only the actor's area counts.
  void invalidateTapSquare() { tapSquareValid_ = false; }

  bool isPressed() const { return pressed_; }
  // What a widget shows as pressed: pressed, or within the visual pressed
  // duration after the press, so that a quick tap shows too.
  bool isVisualPressed() const;
  void setVisualPressed(bool visualPressed);
  void setVisualPressedDuration(float seconds) { visualPressedSeconds_ = seconds; }
  // The pointer is over the actor (or pressed and within the tap square).
  bool isOver() const { return over_ || pressed_; }
  void setTapSquareSize(float halfTapSquareSize) { tapSquareSize_ = halfTapSquareSize; }
  float getTapSquareSize() const { return tapSquareSize_; }
  float getTouchDownX() const { return touchDownX_; }
  float getTouchDownY() const { return touchDownY_; }
  int getPressedButton() const { return pressedButton_; }
  int getPressedPointer() const { return pressedPointer_; }
  int getButton() const { return button_; }
  void setButton(int button) { button_ = button; }
  void setOnClicked(ClickedFn onClicked) { onClicked_ = std::move(onClicked); }

 private:
  float tapSquareSize_ = kDefaultTapSquareSize;
  float touchDownX_ = -1, touchDownY_ = -1;
  int pressedPointer_ = -1, pressedButton_ = -1;
  int button_;
  float visualPressedSeconds_ = kDefaultVisualPressedDuration;
  int64_t visualPressedUntilNanos_ = 0;
  bool pressed_ = false, over_ = false, cancelled_ = false, tapSquareValid_ = false;
  ClickedFn onClicked_;
};

}  // namespace fw
