#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

// A tap on the panel or the form's root that is not inside a text field or
// a field row clears the keyboard focus and hides the on-screen keyboard.
class FormBackgroundTapListener : public fw::ClickListener {
 public:
  void clicked(fw::InputEvent& event, float x, float y) override;
};

}  // namespace velmar
