/*
 * Sends a use request for the stored slot when clicked, then closes the menu, even without a
 * client or after a logged failure.
 */
#include "hud/slots/SlotMenuPreviewListener.h"

#include <exception>

#include "framework/core/Log.h"
#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"

namespace velmar {

void SlotMenuPreviewListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) {
    try {
      client->requestUseSlot(slot_);
    } catch (const std::exception& failure) {
      fw::Log::error("GameUI", "Preview click", failure);
    }
  }
  hud_.closeSlotMenu();
}

}  // namespace velmar
