/*
 * Reports a click to the window as a tap on entry index_.
 */
#include "hud/DepotSlotClickListener.h"

#include "hud/ShopWindow.h"

namespace velmar {

void DepotSlotClickListener::clicked(fw::InputEvent&, float, float) { window_.tapEntry(index_); }

}  // namespace velmar
