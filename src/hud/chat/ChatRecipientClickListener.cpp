/*
 * Hands a click on the recipient box to the panel, which decides what it does.
 */
#include "hud/chat/ChatRecipientClickListener.h"

#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatRecipientClickListener::ChatRecipientClickListener(ChatPanel& panel) : panel_(panel) {}

void ChatRecipientClickListener::clicked(fw::InputEvent&, float, float) { panel_.onRecipientClicked(); }

}  // namespace velmar
