/*
 * Updates a slider row's percent label from the slider's current value, then passes the raw,
 * unrounded value to the row's callback, if there is one.
 */
#include "ui/SliderChangeListener.h"

#include <cmath>

#include "assets/Assets.h"
#include "framework/scene/Label.h"
#include "framework/scene/Slider.h"
#include "net/menus/GameMenuSpec.h"

namespace velmar {

std::string SliderChangeListener::percentText(float value) {
  // In double: 0.125f * 100 must come out as 12.5, not 12.4999.
  const double percent = static_cast<double>(value) * 100.0;
  // Rounding to four decimals first removes float error: 0.145f gives about 14.4999996, which
  // becomes 14.5 and then 15, not 14.
  const long long rounded = static_cast<long long>(std::floor(std::round(percent * 1e4) / 1e4 + 0.5));
  return std::to_string(rounded) + "%";
}

void SliderChangeListener::changed(fw::ChangeEvent&, fw::Actor*) {
  // The local copies of the spec and callback stay valid even if the callback destroys this
  // listener.
  std::shared_ptr<const GameMenuSpec> keep = spec_;
  const float value = slider_->getValue();
  Assets::setLabelText(label_, percentText(value));
  Consumer<float> onChange = row_.onSliderChange;
  if (onChange) onChange(value);
}

}  // namespace velmar
