/*
 * Follows one pointer from press to release and runs the click function when the release counts as
 * over the actor. A press records pointer, button and position; drags re-test the position, and
 * the release clears that state whether or not it clicks. Hovering is tracked apart from pressing,
 * and the pressed look runs on its own timer.
 */
#include "framework/scene/ClickListener.h"

#include <cmath>

#include "framework/core/Clock.h"
#include "framework/scene/Actor.h"
#include "framework/scene/InputEvent.h"

namespace fw {

bool ClickListener::touchDown(InputEvent& event, float x, float y, int pointer, int button) {
  if (pressed_) return false;
  // The button filter applies to pointer 0 only, and a button_ of -1 turns it off.
  if (pointer == 0 && button_ != -1 && button != button_) return false;
  pressed_ = true;
  pressedPointer_ = pointer;
  pressedButton_ = button;
  touchDownX_ = x;
  touchDownY_ = y;
  tapSquareValid_ = true;
  cancelled_ = false;
  setVisualPressed(true);
  return true;
}

void ClickListener::touchDragged(InputEvent& event, float x, float y, int pointer) {
  if (pointer != pressedPointer_ || cancelled_) return;
  Actor* actor = event.getListenerActor();
  pressed_ = actor && isOver(*actor, x, y);
  // Once the pointer has strayed, coming back near the press point is not enough: it must be over
  // the actor itself.
  if (!pressed_) invalidateTapSquare();
}

void ClickListener::touchUp(InputEvent& event, float x, float y, int pointer, int button) {
  if (pointer != pressedPointer_) return;
  // The touch focus was taken away (a scroll started): no pressed look.
  if (!event.isTouchFocus()) setVisualPressed(false);
  if (!cancelled_) {
    Actor* actor = event.getListenerActor();
    bool touchUpOver = actor && isOver(*actor, x, y);
    // A touch-up of another button than the one pressed does not click.
    if (touchUpOver && pointer == 0 && button_ != -1 && button != button_) touchUpOver = false;
    // A touch-up sent because the touch focus was cancelled never clicks.
    if (touchUpOver && !event.isTouchFocus()) touchUpOver = false;
    // Cleared before the callback, so code run by the click already sees the listener as not
    // pressed.
    pressed_ = false;
    pressedPointer_ = -1;
    pressedButton_ = -1;
    if (touchUpOver) clicked(event, x, y);
  }
  pressed_ = false;
  pressedPointer_ = -1;
  pressedButton_ = -1;
  cancelled_ = false;
}

void ClickListener::enter(InputEvent& event, float x, float y, int pointer, Actor* fromActor) {
  if (pointer == -1 && !cancelled_) over_ = true;
}

void ClickListener::exit(InputEvent& event, float x, float y, int pointer, Actor* toActor) {
  if (pointer == -1 && !cancelled_) over_ = false;
}

void ClickListener::clicked(InputEvent& event, float x, float y) {
  if (onClicked_) onClicked_(event, x, y);
}

bool ClickListener::isVisualPressed() const {
  if (pressed_) return true;
  return visualPressedUntilNanos_ != 0 && Time::nanoTime() < visualPressedUntilNanos_;
}

void ClickListener::setVisualPressed(bool visualPressed) {
  if (visualPressed) {
    // With the default 0.1 seconds the look lasts 100,000,000 ns from now; 0 is kept to mean no
    // timed look.
    visualPressedUntilNanos_ = Time::nanoTime() + static_cast<int64_t>(visualPressedSeconds_ * 1e9f);
  } else {
    visualPressedUntilNanos_ = 0;
  }
}

void ClickListener::cancel() {
  if (pressedPointer_ == -1) return;
  // pressedPointer_ stays set so that the matching touch-up is still recognised and can clear this
  // flag.
  cancelled_ = true;
  pressed_ = false;
  setVisualPressed(false);
}

bool ClickListener::isOver(Actor& actor, float x, float y) const {
  Actor* hit = actor.hit(x, y, true);
  if (!hit || !hit->isDescendantOf(&actor)) return inTapSquare(x, y);
  return true;
}

bool ClickListener::inTapSquare(float x, float y) const {
  if (!tapSquareValid_) return false;
  // The size is a half-width and the limit is exclusive: with 14 and a press at x = 50, 63 is
  // inside and 64 is not.
  return std::abs(x - touchDownX_) < tapSquareSize_ && std::abs(y - touchDownY_) < tapSquareSize_;
}

}  // namespace fw
