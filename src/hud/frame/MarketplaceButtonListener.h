#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// A top button: asks the server for the marketplace.
class MarketplaceButtonListener : public fw::ClickListener {
 public:
  static constexpr int kMarketplaceChoice = 12;
  explicit MarketplaceButtonListener(GameUI& hud) : hud_(hud) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
