/*
 * Passes the actor that was hit to ChatPanel::onBarClicked, which decides from it whether the
 * click counts.
 */
#include "hud/chat/ChatDismissClickListener.h"

#include "framework/scene/InputEvent.h"
#include "hud/chat/ChatPanel.h"

namespace velmar {

ChatDismissClickListener::ChatDismissClickListener(ChatPanel& panel) : panel_(panel) {}

void ChatDismissClickListener::clicked(fw::InputEvent& event, float, float) { panel_.onBarClicked(event.getTarget()); }

}  // namespace velmar
