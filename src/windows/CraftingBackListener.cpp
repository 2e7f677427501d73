/*
 * Hands a click to the listener's onBack and changes nothing itself.
 */
#include "windows/CraftingBackListener.h"

#include "windows/CraftingWindowListener.h"

namespace velmar {

void CraftingBackListener::clicked(fw::InputEvent&, float, float) { target_.onBack(); }

}  // namespace velmar
