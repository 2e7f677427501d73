/*
 * Turns a click into the window's answer to a trade request, using the stored code.
 */
#include "windows/TradeRequestButtonListener.h"

#include "windows/TradeWindow.h"

namespace velmar {

void TradeRequestButtonListener::clicked(fw::InputEvent&, float, float) { window_.pressRequestButton(code_); }

}  // namespace velmar
