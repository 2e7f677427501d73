#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// The slot menu's preview cell: uses the slot like a tap.
class SlotMenuPreviewListener : public fw::ClickListener {
 public:
  SlotMenuPreviewListener(GameUI& hud, int slot) : hud_(hud), slot_(slot) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
  int slot_;
};

}  // namespace velmar
