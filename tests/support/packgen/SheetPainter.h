#pragma once

#include <cstdint>
#include <string>

#include "framework/graphics/Pixmap.h"

namespace velmar::packgen {

// Paints fixture frames that tell themselves apart on screen: a colour
// block, the frame number in a small pixel font and an arrow for the
// facing (up, right, down, left).
class SheetPainter {
 public:
  enum class Facing { None, Up, Right, Down, Left };

  // An opaque colour for (what, index), stable for a seed.
  static uint32_t colorFor(uint64_t seed, int what, int index);
  // Fills the cell at (x, y) and marks it with the number and the arrow.
  static void paintCell(fw::Pixmap& sheet, int x, int y, int size, uint32_t rgba, int number, Facing facing);
  // Draws the decimal number from (x, y) with cells of scale pixels.
  static void drawNumber(fw::Pixmap& sheet, int x, int y, int scale, int number, uint32_t rgba);
  static void drawArrow(fw::Pixmap& sheet, int x, int y, int size, Facing facing, uint32_t rgba);
};

}  // namespace velmar::packgen
