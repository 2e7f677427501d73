#pragma once

#include "windows/TradeOptionListener.h"

namespace velmar {

class GameUI;

// Sends each trade button through the HUD.
class TradeOptionForwarder : public TradeOptionListener {
 public:
  explicit TradeOptionForwarder(GameUI& hud) : hud_(hud) {}
  void option(int menuId, int code) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
