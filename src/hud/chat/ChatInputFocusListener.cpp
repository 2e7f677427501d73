/*
 * Relays gained or lost keyboard focus to ChatPanel, which swaps the input's style and refits its
 * font.
 */
#include "hud/chat/ChatInputFocusListener.h"

#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatInputFocusListener::ChatInputFocusListener(ChatPanel& panel) : panel_(panel) {}

void ChatInputFocusListener::keyboardFocusChanged(fw::FocusEvent&, fw::Actor*, bool focused) {
  panel_.onInputFocusChanged(focused);
}

}  // namespace velmar
