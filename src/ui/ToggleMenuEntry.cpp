#include "ui/ToggleMenuEntry.h"

namespace velmar {

namespace {
// Toggles act through their checkbox, not through the entry's action.
const std::function<void()>& doNothing() {
  static const std::function<void()> action = [] {};
  return action;
}
}  // namespace

ToggleMenuEntry::ToggleMenuEntry(std::string label, bool initialState, Consumer<bool> onChange)
    : MenuEntry(std::move(label), doNothing()), state_(initialState), onChange_(std::move(onChange)) {}

void ToggleMenuEntry::toggle() {
  state_ = !state_;
  if (onChange_) onChange_(state_);
}

}  // namespace velmar
