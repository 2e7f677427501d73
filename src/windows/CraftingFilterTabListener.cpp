/*
 * Passes the window the filter number this tab was constructed with.
 */
#include "windows/CraftingFilterTabListener.h"

#include "windows/CraftingWindow.h"

namespace velmar {

void CraftingFilterTabListener::clicked(fw::InputEvent&, float, float) { target_.selectFilter(filter_); }

}  // namespace velmar
