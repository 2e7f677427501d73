#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

// Takes every touch on a menu's backdrop, so it neither reaches the game
// below nor closes the menu.
class BackdropTouchBlocker : public fw::InputListener {
 public:
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
};

}  // namespace velmar
