#include "hud/frame/CardCloseListener.h"

#include "framework/scene/Group.h"
#include "hud/frame/ItemDiscoveredPopup.h"

namespace velmar {

void CardCloseListener::clicked(fw::InputEvent&, float, float) {
  // The card owns this listener: keep it alive while it leaves the stage.
  auto keep = card_->shared_from_this();
  ItemDiscoveredPopup::removePopup(card_);
  if (fw::Group* overlay = ItemDiscoveredPopup::overlayGroup()) overlay->setTouchable(fw::Touchable::disabled);
}

}  // namespace velmar
