#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

// Ctrl+A selects the whole text of the field it is on; A alone types.
class SelectAllKeyListener : public fw::InputListener {
 public:
  bool keyDown(fw::InputEvent& event, int keycode) override;
};

}  // namespace velmar
