#pragma once

#include "Canvas.h"

namespace velmar::worldart {

// Paints the carried things and the HUD's pictures, one tile-sized cell
// each, the object in the middle with a dark outline so it reads on any
// slot or ground.
class ItemPainter {
 public:
  static Canvas paintItem(int si);
  static Canvas paintIcon(int si);
  // The HUD's pictures (worldart::hud); the markers move, so they have frames.
  static int hudFrames(int si);
  static Canvas paintHudIcon(int si, int frame);
};

}  // namespace velmar::worldart
