/*
 * Turns a click into the window's offer action for the stored code.
 */
#include "windows/TradeOfferButtonListener.h"

#include "windows/TradeWindow.h"

namespace velmar {

void TradeOfferButtonListener::clicked(fw::InputEvent&, float, float) { window_.pressOfferButton(code_); }

}  // namespace velmar
