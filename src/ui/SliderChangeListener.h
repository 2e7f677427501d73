#pragma once

#include <memory>
#include <string>

#include "framework/scene/ChangeListener.h"

namespace fw {
class Label;
class Slider;
}  // namespace fw

namespace velmar {

struct GameMenuSpec;
struct MenuItemSpec;

// A slider row's change: the percent label follows and the row's change
// consumer gets the value.
class SliderChangeListener : public fw::ChangeListener {
 public:
  SliderChangeListener(fw::Slider& slider, fw::Label& label, std::shared_ptr<const GameMenuSpec> spec,
                       const MenuItemSpec& row)
      : slider_(&slider), label_(&label), spec_(std::move(spec)), row_(row) {}
  void changed(fw::ChangeEvent& event, fw::Actor* actor) override;

  // The value times 100, rounded half up, and "%".
  static std::string percentText(float value);

 private:
  fw::Slider* slider_;  // the actor holding this listener
  fw::Label* label_;    // beside it in the same row
  std::shared_ptr<const GameMenuSpec> spec_;
  const MenuItemSpec& row_;
};

}  // namespace velmar
