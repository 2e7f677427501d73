/*
 * Lets a pointer set the value of a progress bar. The constructor registers a listener that turns
 * press, drag and release positions into calls of setValueFromPosition(), which maps x to the
 * value range. draggingPointer_ ties a drag to one pointer from press to release; -1 means none.
 */
#include "framework/scene/Slider.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/Drawable.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"

namespace fw {

class Slider::Input : public InputListener {
 public:
  explicit Input(Slider& slider) : slider_(slider) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override {
    if (slider_.disabled_ || slider_.draggingPointer_ != -1) return false;
    // Pointer 0 must use button 0; for other pointers the button is not looked at.
    if (pointer == 0 && button != 0) return false;
    slider_.draggingPointer_ = pointer;
    slider_.setValueFromPosition(x);
    return true;
  }
  void touchDragged(InputEvent& event, float x, float y, int pointer) override {
    if (pointer != slider_.draggingPointer_) return;
    slider_.setValueFromPosition(x);
  }
  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override {
    if (pointer != slider_.draggingPointer_) return;
    // Cleared before the last value is set, so code run by that change sees isDragging() as false.
    slider_.draggingPointer_ = -1;
    // A release sent because another widget took the touch does not move the knob.
    if (event.isTouchFocus()) slider_.setValueFromPosition(x);
  }

 private:
  Slider& slider_;
};

Slider::Slider(float min, float max, float stepSize, SliderStyle style)
    : ProgressBar(min, max, stepSize, static_cast<ProgressBarStyle>(style)) {
  addListener(std::make_shared<Input>(*this));
}

bool Slider::setValueFromPosition(float x) {
  float left = 0, right = 0;
  if (style_.background) {
    left = style_.background->getLeftWidth();
    right = style_.background->getRightWidth();
  }
  float knobW = knobWidth();
  float track = getWidth() - left - right - knobW;
  // The knob's centre follows x. With width 120, borders of 5 and a knob of 10, track is 100 and x
  // = 40 gives 0.3. With no room to travel, percent is 0.
  float percent = track > 0 ? std::clamp((x - left - knobW / 2) / track, 0.0f, 1.0f) : 0.0f;
  // A drag goes by steps and shows its value at once, without the easing
  // of set values.
  bool changed = setValue(snap(min_ + (max_ - min_) * percent, min_, max_, stepSize_), true);
  animateTime_ = 0;
  return changed;
}

}  // namespace fw
