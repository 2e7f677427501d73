/*
 * Turns a click on an action cell into one client request, chosen by the stored action number, and
 * then closes the slot menu. Without a client, with an unknown number or after a logged failure,
 * the menu still closes.
 */
#include "hud/slots/SlotMenuActionListener.h"

#include <exception>
#include <string>

#include "framework/core/Log.h"
#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"

namespace velmar {

void SlotMenuActionListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) {
    try {
      switch (action_) {
        case 0:
          client->sendSlotFirstAction(slot_);
          break;
        case 1:
          client->sendSlotSecondAction(slot_);
          break;
        case 2:
          client->requestUseSlot(slot_);
          break;
        default:
          break;
      }
    } catch (const std::exception& failure) {
      fw::Log::error("GameUI", "ContextMenu action " + std::to_string(action_), failure);
    }
  }
  hud_.closeSlotMenu();
}

}  // namespace velmar
