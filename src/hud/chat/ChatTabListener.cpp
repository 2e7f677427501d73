/*
 * Hands a tab click to the panel with the channel fixed at the listener's construction.
 */
#include "hud/chat/ChatTabListener.h"

#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatTabListener::ChatTabListener(ChatPanel& panel, ChatChannel channel) : panel_(panel), channel_(channel) {}

void ChatTabListener::clicked(fw::InputEvent&, float, float) { panel_.onTabClicked(channel_); }

}  // namespace velmar
