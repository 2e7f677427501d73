/*
 * Turns each call into one sendCraftAction with a fixed action number; the second argument carries
 * the index for a selection and is zero otherwise.
 */
#include "windows/CraftingActionForwarder.h"

#include "hud/frame/GameUI.h"

namespace velmar {

void CraftingActionForwarder::onRecipeSelected(int index) { hud_.sendCraftAction(0, index); }
void CraftingActionForwarder::onBrew() { hud_.sendCraftAction(1, 0); }
void CraftingActionForwarder::onBack() { hud_.sendCraftAction(2, 0); }
void CraftingActionForwarder::onClose() { hud_.sendCraftAction(3, 0); }
void CraftingActionForwarder::onFavourite() { hud_.sendCraftAction(4, 0); }

}  // namespace velmar
