#pragma once

#include "windows/CraftingWindowListener.h"

namespace velmar {

class GameUI;

// Sends each crafting choice as the HUD's craft action: 0 select (with the
// recipe's index), 1 brew, 2 back, 3 close, 4 favourite.
class CraftingActionForwarder : public CraftingWindowListener {
 public:
  explicit CraftingActionForwarder(GameUI& hud) : hud_(hud) {}
  void onRecipeSelected(int index) override;
  void onBrew() override;
  void onBack() override;
  void onClose() override;
  void onFavourite() override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
