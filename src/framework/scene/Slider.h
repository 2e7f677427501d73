#pragma once

#include "framework/scene/ProgressBar.h"
#include "framework/scene/SliderStyle.h"

namespace fw {

class InputListener;

// A progress bar the player sets by pressing and dragging: the knob
// follows the pointer and every change of the value while dragging fires
// a ChangeEvent.
class Slider : public ProgressBar {
 public:
  Slider(float min, float max, float stepSize, SliderStyle style);

  // True from the press on the slider until its release.
  bool isDragging() const { return draggingPointer_ != -1; }
  // Sets the value for a pointer at x (the slider's coordinates). True
  // when the value changed.
  bool setValueFromPosition(float x);

 private:
  class Input;
  int draggingPointer_ = -1;
};

}  // namespace fw
