#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

// Swallows every touch on the full-screen catcher while the HUD is blocked.
class InputCatcherListener : public fw::ClickListener {
 public:
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
};

}  // namespace velmar
