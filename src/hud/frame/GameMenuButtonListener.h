#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// A top button: opens the game menu.
class GameMenuButtonListener : public fw::ClickListener {
 public:
  explicit GameMenuButtonListener(GameUI& hud) : hud_(hud) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
