#pragma once

#include "framework/graphics/Interpolation.h"
#include "framework/scene/ProgressBarStyle.h"
#include "framework/scene/Widget.h"

namespace fw {

// A horizontal bar showing a value between min and max. A value set here is
// kept as given (only clamped to the range): a bar or slider opened on a
// stored value must show that value, not the nearest step. Steps apply to
// the player's own moves on a Slider. With an animate duration the value
// shown eases from the old value to a new one. Changes fire a ChangeEvent;
// cancelling it keeps the old value.
class ProgressBar : public Widget {
 public:
  ProgressBar(float min, float max, float stepSize, ProgressBarStyle style);

  void act(float delta) override;
  void draw(Batch& batch, float parentAlpha) override;
  float getPrefWidth() override { return 140; }
  float getPrefHeight() override;

  void setStyle(ProgressBarStyle style);
  const ProgressBarStyle& getStyle() const { return style_; }

  // Clamps to the range (no number: min); no snapping to the step. False
  // when the value did not change or a change listener cancelled it.
  bool setValue(float value);
  float getValue() const { return value_; }
  // The value shown now (differs from the value while animating).
  float getVisualValue() const;
  // 0..1 of the range; 0 for an empty range.
  float getPercent() const;
  float getVisualPercent() const;
  // Keeps the value inside the new range (without a change event).
  void setRange(float min, float max);
  float getMinValue() const { return min_; }
  float getMaxValue() const { return max_; }
  void setStepSize(float stepSize);
  float getStepSize() const { return stepSize_; }

  // Seconds the shown value takes to reach a new value; 0 jumps.
  void setAnimateDuration(float seconds) { animateDuration_ = seconds; }
  float getAnimateDuration() const { return animateDuration_; }
  void setAnimateInterpolation(Interpolation interpolation) { animateInterpolation_ = interpolation; }
  bool isAnimating() const { return animateTime_ > 0; }
  // Shows the value at once.
  void updateVisualValue() { animateTime_ = 0; }
  void setProgrammaticChangeEvents(bool on) { programmaticChangeEvents_ = on; }
  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool isDisabled() const { return disabled_; }

  // The step rule of the player's moves: round((value - min) / step) steps
  // from min, then clamped.
  static float snap(float value, float min, float max, float stepSize);

  // Where the last draw put the knob's left edge, from the track's left inset.
  float getKnobPosition() const { return position_; }

 protected:
  bool setValue(float value, bool fireEvent);
  float clampToRange(float value) const;
  // Width of the knob as drawn (0 without a knob).
  float knobWidth() const;

  ProgressBarStyle style_;
  float min_, max_, stepSize_;
  float value_;
  float animateFromValue_ = 0;
  float animateDuration_ = 0, animateTime_ = 0;
  Interpolation animateInterpolation_ = Interpolation::linear;
  float position_ = 0;
  bool programmaticChangeEvents_ = true;
  bool disabled_ = false;
};

}  // namespace fw
