/*
 * Passes key presses on to the chat panel and returns the panel's answer unchanged.
 */
#include "hud/ChatInputKeyListener.h"

#include "hud/ChatPanel.h"

namespace velmar {

ChatInputKeyListener::ChatInputKeyListener(ChatPanel& panel) : panel_(panel) {}

bool ChatInputKeyListener::keyDown(fw::InputEvent&, int keycode) { return panel_.onInputKeyDown(keycode); }

}  // namespace velmar
