/*
 * Asks the client to take into the stored slot when clicked; the menu then closes whether or not a
 * request went out.
 */
#include "hud/slots/TakeMenuListener.h"

#include <exception>

#include "framework/core/Log.h"
#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"

namespace velmar {

void TakeMenuListener::clicked(fw::InputEvent&, float, float) {
  if (GameClient* client = hud_.gameClient()) {
    try {
      client->requestTake(slot_);
    } catch (const std::exception& failure) {
      fw::Log::error("GameUI", "Falha ao enviar RequestTake", failure);
    }
  }
  hud_.closeSlotMenu();
}

}  // namespace velmar
