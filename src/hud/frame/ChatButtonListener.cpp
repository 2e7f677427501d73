/*
 * Toggles the chat bar, asking the HUD for its visibility at each click and keeping no state.
 */
#include "hud/frame/ChatButtonListener.h"

#include "hud/frame/GameUI.h"

namespace velmar {

void ChatButtonListener::clicked(fw::InputEvent&, float, float) {
  if (hud_.isChatBarVisible()) {
    hud_.hideChatBar();
  } else {
    hud_.openChatInput();
  }
}

}  // namespace velmar
