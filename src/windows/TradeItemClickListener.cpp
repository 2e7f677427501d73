#include "windows/TradeItemClickListener.h"

#include "windows/TradeWindow.h"

namespace velmar {

void TradeItemClickListener::clicked(fw::InputEvent&, float, float) { window_.clickItem(item_); }

}  // namespace velmar
