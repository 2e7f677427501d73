/*
 * Forwards a text change to ChatPanel::onInputChanged, which rereads the field, so the event goes
 * unused.
 */
#include "hud/chat/ChatInputChangeListener.h"

#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatInputChangeListener::ChatInputChangeListener(ChatPanel& panel) : panel_(panel) {}

void ChatInputChangeListener::changed(fw::ChangeEvent&, fw::Actor*) { panel_.onInputChanged(); }

}  // namespace velmar
