#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// The take menu's cell: takes the item underfoot into the slot.
class TakeMenuListener : public fw::ClickListener {
 public:
  TakeMenuListener(GameUI& hud, int slot) : hud_(hud), slot_(slot) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
  int slot_;
};

}  // namespace velmar
