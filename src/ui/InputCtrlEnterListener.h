#pragma once

#include "ui/InputEnterListener.h"

namespace velmar {

// In a text area a plain ENTER starts a new line; CTRL+ENTER submits.
class InputCtrlEnterListener : public InputEnterListener {
 public:
  using InputEnterListener::InputEnterListener;
  bool keyDown(fw::InputEvent& event, int keycode) override;
};

}  // namespace velmar
