#pragma once

#include <vector>

#include "Canvas.h"

namespace velmar::worldart {

// Paints the figures, a tile-sized cell per frame: the layers of the outfit
// parts (in light greys where the client tints them with an outfit colour,
// so the colour shows as it is), and the sheep as whole sprites. Figures
// face up, right or down; the left clips are the right ones mirrored.
class FigurePainter {
 public:
  enum class Facing { Up, Right, Down };
  // What one layer shows and which outfit colour tints it.
  enum class Layer { Skin, Clothes, Trim, Hair, Beard };
  // A standing frame, then four walking frames.
  static constexpr int kWalkFrames = 4;

  // The layers an outfit part is made of, back to front.
  static std::vector<Layer> layersOf(int outfitSi);
  // Frame 0 stands; 1..kWalkFrames walk.
  static Canvas paintLayer(int outfitSi, Layer layer, Facing facing, int frame);
  static Canvas paintSheep(Facing facing, int frame);
};

}  // namespace velmar::worldart
