#pragma once

#include <memory>

namespace fw {

class Drawable;

// How a ProgressBar draws: the track, an optional knob at the value, the
// fill before the knob and after it. A plain value.
struct ProgressBarStyle {
  ProgressBarStyle() = default;
  ProgressBarStyle(std::shared_ptr<Drawable> styleBackground, std::shared_ptr<Drawable> styleKnob)
      : background(std::move(styleBackground)), knob(std::move(styleKnob)) {}

  std::shared_ptr<Drawable> background;
  std::shared_ptr<Drawable> knob;
  std::shared_ptr<Drawable> knobBefore;
  std::shared_ptr<Drawable> knobAfter;
};

}  // namespace fw
