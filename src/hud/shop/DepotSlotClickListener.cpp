/*
 * Reports the tapped entry to the window by its index from zero.
 */
#include "hud/shop/DepotSlotClickListener.h"

#include "hud/shop/ShopWindow.h"

namespace velmar {

void DepotSlotClickListener::clicked(fw::InputEvent&, float, float) { window_.tapEntry(index_); }

}  // namespace velmar
