/*
 * Lets ChatPanel judge each key press; the result says whether the key was handled.
 */
#include "hud/chat/ChatInputKeyListener.h"

#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatInputKeyListener::ChatInputKeyListener(ChatPanel& panel) : panel_(panel) {}

bool ChatInputKeyListener::keyDown(fw::InputEvent&, int keycode) { return panel_.onInputKeyDown(keycode); }

}  // namespace velmar
