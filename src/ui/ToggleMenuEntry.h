#pragma once

#include "core/Callbacks.h"
#include "ui/MenuEntry.h"

namespace velmar {

// A labelled checkbox: each flip passes the new state to onChange.
class ToggleMenuEntry : public MenuEntry {
 public:
  ToggleMenuEntry(std::string label, bool initialState, Consumer<bool> onChange);

  bool isOn() const { return state_; }
  void toggle();

 private:
  bool state_;
  Consumer<bool> onChange_;
};

}  // namespace velmar
