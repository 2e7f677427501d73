#pragma once

#include "Canvas.h"

namespace velmar::worldart {

// Paints the map's tiles, one tile-sized picture each: grounds that tile
// without seams (their noise and waves repeat with the tile), and objects
// on a clear background that lie over a ground.
class GroundPainter {
 public:
  // The number of frames a ground or object has (water and fire move).
  static int frameCount(int si);
  static int frameMillis(int si);
  static Canvas paint(int si, int frame);
};

}  // namespace velmar::worldart
