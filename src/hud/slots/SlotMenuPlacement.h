#pragma once

namespace velmar {

// Where a slot menu stands, from the slot's lower-left corner (x, y) on a
// stage of size S x H, with cells of side m and a pointer triangle of
// tw x th. Pure functions of their arguments.
class SlotMenuPlacement {
 public:
  struct Vertical {
    float menuY;     // the menu's bottom edge
    float triangleY; // the triangle inside the menu group
    bool above;
  };
  // Above the slot when it fits under the stage's top, else below it.
  static Vertical vertical(float y, float m, float triangleHeight, float stageHeight);
  // The take menu: one cell at the slot, kept on the stage.
  static float takeMenuX(float x, float m, float stageWidth);
  // The slot menu of width W centred on the slot, kept on the stage; a
  // stage narrower than the menu puts it at 0.
  static float slotMenuX(float x, float m, float menuWidth, float stageWidth);
  // The triangle's x inside the menu: under the slot's centre while it stays
  // within the menu.
  static float triangleX(float x, float m, float menuX, float menuWidth, float triangleWidth);
};

}  // namespace velmar
