/*
 * Passes a click to the trade window with the cell's slot, or with none.
 */
#include "windows/TradeItemClickListener.h"

namespace velmar {

void TradeItemClickListener::clicked(fw::InputEvent&, float, float) { window_.clickItem(slot_); }

}  // namespace velmar
