#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// The equipment grid's ninth button: asks the server for the inventory
// menu. A touch while a slot menu is open only closes that menu.
class InventoryButtonListener : public fw::ClickListener {
 public:
  static constexpr int kInventoryChoice = 118;

  explicit InventoryButtonListener(GameUI& hud) : hud_(hud) {}
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
