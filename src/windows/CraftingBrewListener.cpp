/*
 * Reports a click as onBrew, without saying which recipe is meant.
 */
#include "windows/CraftingBrewListener.h"

#include "windows/CraftingWindowListener.h"

namespace velmar {

void CraftingBrewListener::clicked(fw::InputEvent&, float, float) { target_.onBrew(); }

}  // namespace velmar
