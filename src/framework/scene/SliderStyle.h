#pragma once

#include "framework/scene/ProgressBarStyle.h"

namespace fw {

// A slider draws like a progress bar; its knob is what the finger drags.
struct SliderStyle : ProgressBarStyle {
  using ProgressBarStyle::ProgressBarStyle;
};

}  // namespace fw
