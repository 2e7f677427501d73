#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// An action cell of the slot menu: drop (0), look (1) or use (2).
class SlotMenuActionListener : public fw::ClickListener {
 public:
  SlotMenuActionListener(GameUI& hud, int action, int slot) : hud_(hud), action_(action), slot_(slot) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
  int action_;
  int slot_;
};

}  // namespace velmar
