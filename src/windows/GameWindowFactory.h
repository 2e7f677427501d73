#pragma once

#include "hud/frame/HudWindowFactory.h"

namespace velmar {

// The trade and crafting windows of this layer, sending through the HUD.
class GameWindowFactory : public HudWindowFactory {
 public:
  std::unique_ptr<HudTradeView> makeTradeWindow(fw::Stage& stage, GameUI& hud) override;
  std::unique_ptr<HudCraftingView> makeCraftingWindow(fw::Stage& stage, GameUI& hud) override;
};

}  // namespace velmar
