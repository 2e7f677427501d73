#pragma once

#include <functional>
#include <optional>

#include "core/Callbacks.h"
#include "ui/MenuEntry.h"

namespace velmar {

// A labelled slider over [min, max] in steps, with a percent read-out.
// The getter may give no value (the slider then starts at 0); setter and
// onRelease may be empty.
class SliderEntry : public MenuEntry {
 public:
  SliderEntry(std::string label, float min, float max, float step, Supplier<std::optional<float>> valueGetter,
              Consumer<float> valueSetter, std::function<void()> onRelease)
      : MenuEntry(std::move(label), nullptr),
        min_(min),
        max_(max),
        step_(step),
        valueGetter_(std::move(valueGetter)),
        valueSetter_(std::move(valueSetter)),
        onRelease_(std::move(onRelease)) {}

  float getMin() const { return min_; }
  float getMax() const { return max_; }
  float getStep() const { return step_; }
  const Supplier<std::optional<float>>& getValueGetter() const { return valueGetter_; }
  const Consumer<float>& getValueSetter() const { return valueSetter_; }
  const std::function<void()>& getOnRelease() const { return onRelease_; }

 private:
  float min_, max_, step_;
  Supplier<std::optional<float>> valueGetter_;
  Consumer<float> valueSetter_;
  std::function<void()> onRelease_;
};

}  // namespace velmar
