#pragma once

#include <memory>

namespace fw {
class Stage;
}

namespace velmar {

class GameUI;
class HudCraftingView;
class HudTradeView;

// Makes the windows the HUD hosts but the layer above it draws. The HUD
// asks once per window, on first use; the window reports its buttons back
// through the HUD's send operations.
class HudWindowFactory {
 public:
  virtual ~HudWindowFactory() = default;
  virtual std::unique_ptr<HudTradeView> makeTradeWindow(fw::Stage& stage, GameUI& hud) = 0;
  virtual std::unique_ptr<HudCraftingView> makeCraftingWindow(fw::Stage& stage, GameUI& hud) = 0;
};

}  // namespace velmar
