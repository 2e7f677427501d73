/*
 * Builds each window around a forwarder made for the HUD; the caller owns the returned window.
 */
#include "windows/GameWindowFactory.h"

#include "windows/CraftingActionForwarder.h"
#include "windows/CraftingWindow.h"
#include "windows/TradeOptionForwarder.h"
#include "windows/TradeWindow.h"

namespace velmar {

std::unique_ptr<HudTradeView> GameWindowFactory::makeTradeWindow(fw::Stage& stage, GameUI& hud) {
  return std::make_unique<TradeWindow>(stage, std::make_unique<TradeOptionForwarder>(hud));
}

std::unique_ptr<HudCraftingView> GameWindowFactory::makeCraftingWindow(fw::Stage& stage, GameUI& hud) {
  // The window takes over the forwarder but only refers to the stage, which must outlive it.
  return std::make_unique<CraftingWindow>(stage, std::make_unique<CraftingActionForwarder>(hud));
}

}  // namespace velmar
