#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

// A tap on the dimmed backdrop behind a form clears the keyboard focus and
// hides the on-screen keyboard.
class KeyboardHideClickListener : public fw::ClickListener {
 public:
  void clicked(fw::InputEvent& event, float x, float y) override;
};

}  // namespace velmar
