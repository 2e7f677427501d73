/*
 * Goes to the window's closeByPlayer and not straight to a CraftingWindowListener.
 */
#include "windows/CraftingCloseListener.h"

#include "windows/CraftingWindow.h"

namespace velmar {

void CraftingCloseListener::clicked(fw::InputEvent&, float, float) { target_.closeByPlayer(); }

}  // namespace velmar
