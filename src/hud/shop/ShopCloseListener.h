#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// The shop window's close button: the player leaves the shop.
class ShopCloseListener : public fw::ClickListener {
 public:
  explicit ShopCloseListener(GameUI& hud) : hud_(hud) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
