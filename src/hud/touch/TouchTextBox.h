#pragma once

namespace velmar {

class InfoTextBox;

// The text box of the touch HUD: in the grid column above the equipment
// (or the pad) up to the status panel, scaled like the slots; hidden
// where it would be no taller than one slot, and always in portrait.
class TouchTextBox {
 public:
  // The column is width wide from (x, y); top is the highest it may reach.
  static void place(InfoTextBox& text, float x, float y, float top, float width, float slot, float scale);
  static void hide(InfoTextBox& text);
};

}  // namespace velmar
