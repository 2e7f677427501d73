/*
 * Turns presses on one slot into a menu or a request to the GameClient. touchDown starts a delayed
 * action that ends in openMenu; a long drag or a release cancels it, and clicked hands a plain tap
 * to the shop window or to tap. The two paths meet in fired_: the hold sets it, and clicked then
 * ignores the release of that press.
 */
#include "hud/slots/SlotClickListener.h"

#include <cmath>
#include <exception>
#include <string>

#include "framework/core/Log.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Actor.h"
#include "framework/scene/InputEvent.h"
#include "hud/frame/GameUI.h"
#include "framework/scene/ImageButton.h"
#include "hud/slots/SlotBar.h"
#include "net/game/GameClient.h"

namespace velmar {

SlotClickListener::SlotClickListener(GameUI& hud, int slot, bool skillSlot, fw::Actor* actor)
    : fw::ClickListener(-1), hud_(hud), slot_(slot), skillSlot_(skillSlot), actor_(actor) {}

bool SlotClickListener::touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) {
  // Cleared ahead of the early returns below, so an earlier hold cannot swallow this press's click
  // while the shop window is open.
  if (button == 0) fired_ = false;
  if (hud_.isShopWindowOpen()) return fw::ClickListener::touchDown(event, x, y, pointer, button);
  if (hud_.isSlotMenuOpen()) {
    hud_.closeSlotMenu();
    return true;
  }
  if (button == 1) {
    openMenu();
    return true;
  }
  if (button == 0) {
    downX_ = x;
    downY_ = y;
    cancelLongPress();
    // The action captures this listener and runs on the actor, so both must outlive the wait.
    pending_ = fw::Actions::delay(SlotBar::kLongPressSeconds, fw::Actions::run([this] { longPress(); }));
    actor_->addAction(pending_);
  }
  return fw::ClickListener::touchDown(event, x, y, pointer, button);
}

void SlotClickListener::touchDragged(fw::InputEvent& event, float x, float y, int pointer) {
  // From a press at (10, 10), a move to (22, 26) is exactly 20 away and keeps the hold; (23, 26)
  // is about 20.6 away and cancels it.
  if (pending_ && !fired_ && std::hypot(x - downX_, y - downY_) > kCancelDistance) cancelLongPress();
  fw::ClickListener::touchDragged(event, x, y, pointer);
}

void SlotClickListener::touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) {
  cancelLongPress();
  fw::ClickListener::touchUp(event, x, y, pointer, button);
}

void SlotClickListener::cancelLongPress() {
  if (!pending_) return;
  actor_->removeAction(pending_.get());
  pending_.reset();
}

void SlotClickListener::longPress() {
  // The delay is over, so the handle is dropped and the release finds nothing to cancel.
  pending_.reset();
  fired_ = true;
  openMenu();
}

// An empty skill slot has no menu: it requests a take directly, with or without a ground item.
// Other empty slots need an item under the player.
void SlotClickListener::openMenu() {
  SlotBar* slots = hud_.slotBar();
  fw::Actor* button = slots ? slots->slotButton(slot_) : nullptr;
  if (!button) return;
  const fw::Vector2 at = button->localToStageCoordinates(fw::Vector2(0, 0));
  if (slots->holdsSomething(slot_)) {
    hud_.openSlotMenu(slot_, at.x, at.y);
  } else if (skillSlot_) {
    if (GameClient* client = hud_.gameClient()) {
      try {
        client->requestTake(slot_);
      } catch (const std::exception&) {
        // A long press on an empty skill slot drops a failed take.
      }
    }
  } else if (hud_.hasGroundItemUnderPlayer()) {
    hud_.openTakeMenu(slot_, at.x, at.y);
  }
}

void SlotClickListener::clicked(fw::InputEvent& event, float x, float y) {
  if (fired_) return;
  if (getPressedButton() == 1) return;
  if (hud_.isSlotMenuOpen()) return;
  if (hud_.isShopWindowOpen()) {
    hud_.storeFromSlot(slot_);
    return;
  }
  tap();
}

// Needs both the slot bar and a client; a request that throws is logged and the tap ends there.
void SlotClickListener::tap() {
  SlotBar* slots = hud_.slotBar();
  GameClient* client = hud_.gameClient();
  if (!slots || !client) return;
  if (slots->holdsSomething(slot_)) {
    try {
      client->requestUseSlot(slot_);
    } catch (const std::exception& failure) {
      fw::Log::error("GameUI", "UseItem: " + std::to_string(slot_), failure);
    }
  } else if (skillSlot_ || hud_.hasGroundItemUnderPlayer()) {
    try {
      client->requestTake(slot_);
    } catch (const std::exception& failure) {
      fw::Log::error("GameUI", "RequestTake: " + std::to_string(slot_), failure);
    }
  }
}

}  // namespace velmar
