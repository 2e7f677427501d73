#pragma once

namespace velmar {

class TopButtons;

// The game-menu, chat and marketplace buttons of the touch HUD: a row
// above the backpack in landscape, a column at the left edge in portrait.
class TouchTopButtons {
 public:
  // From x: game menu, chat, marketplace, one slot and 2 pixels apart.
  static void placeRow(TopButtons& buttons, float x, float y, float slot, float tile, float scale);
  // From y = 4 up: game menu, marketplace, chat.
  static void placeColumn(TopButtons& buttons, float slot, float tile, float scale);
  static void toFront(TopButtons& buttons);
  // Off while the shop window takes the HUD.
  static void setTouchable(TopButtons& buttons, bool touchable);
};

}  // namespace velmar
