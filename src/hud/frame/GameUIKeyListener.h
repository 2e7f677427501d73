#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

class GameUI;

// Escape on the game screen's stage; every other key is left unhandled.
class GameUIKeyListener : public fw::InputListener {
 public:
  explicit GameUIKeyListener(GameUI& hud) : hud_(hud) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
