/*
 * Turns each click into a chat row rebuild on the borrowed HUD, which must outlive this listener.
 */
#include "hud/touch/ChatTabRowsListener.h"

#include "hud/touch/MobileGameUI.h"

namespace velmar {

ChatTabRowsListener::ChatTabRowsListener(MobileGameUI& hud) : hud_(hud) {}

void ChatTabRowsListener::clicked(fw::InputEvent&, float, float) { hud_.rebuildChatRows(true); }

}  // namespace velmar
