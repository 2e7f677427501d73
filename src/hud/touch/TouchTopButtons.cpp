/*
 * Positions the three top buttons for either orientation and switches their stacking and touch
 * state as a group. Placement goes through MobileGameUI::placeButton, while the group operations
 * skip a button that is null.
 */
#include "hud/touch/TouchTopButtons.h"

#include "framework/scene/ImageButton.h"
#include "hud/frame/TopButtons.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar {

void TouchTopButtons::placeRow(TopButtons& buttons, float x, float y, float slot, float tile, float scale) {
  MobileGameUI::placeButton(buttons.menuButton(), tile, scale, x, y);
  // The step is slot + 2: with x = 4 and slot = 50 the buttons start at 4, 56 and 108.
  MobileGameUI::placeButton(buttons.chatButton(), tile, scale, x + slot + 2, y);
  MobileGameUI::placeButton(buttons.marketplaceButton(), tile, scale, x + 2 * (slot + 2), y);
}

void TouchTopButtons::placeColumn(TopButtons& buttons, float slot, float tile, float scale) {
  MobileGameUI::placeButton(buttons.menuButton(), tile, scale, 4, 4);
  // This is 4 + (slot + 2), and the next offset is 4 + 2 * (slot + 2), so the gaps match the
  // row's.
  MobileGameUI::placeButton(buttons.marketplaceButton(), tile, scale, 4, slot + 6);
  MobileGameUI::placeButton(buttons.chatButton(), tile, scale, 4, 2 * slot + 8);
}

void TouchTopButtons::toFront(TopButtons& buttons) {
  for (fw::ImageButton* button : {buttons.chatButton(), buttons.menuButton(), buttons.marketplaceButton()}) {
    if (button != nullptr) button->toFront();
  }
}

void TouchTopButtons::setTouchable(TopButtons& buttons, bool touchable) {
  for (fw::ImageButton* button : {buttons.chatButton(), buttons.menuButton(), buttons.marketplaceButton()}) {
    if (button != nullptr) button->setTouchable(touchable ? fw::Touchable::enabled : fw::Touchable::disabled);
  }
}

}  // namespace velmar
