#pragma once

#include "core/TilePosition.h"

namespace velmar {

// The player's view window: width x height tiles around the player, the
// player at (width / 2, height / 2) counted from the top-left tile.
struct ViewGeometry {
  int width = 0;
  int height = 0;
  TilePosition player{0, 0, 0};

  int halfWidth() const { return width / 2; }
  int halfHeight() const { return height / 2; }
  int rightExtent() const { return width - halfWidth() - 1; }
  int bottomExtent() const { return height - halfHeight() - 1; }
  int minX() const { return player.getX() - halfWidth(); }
  int maxX() const { return player.getX() + rightExtent(); }
  int minY() const { return player.getY() - halfHeight(); }
  int maxY() const { return player.getY() + bottomExtent(); }
  TilePosition cell(int col, int row) const { return TilePosition(minX() + col, minY() + row, player.getFloor()); }
  // Throws MapStreamError for a view width of 0.
  TilePosition indexToPosition(int index) const;
};

}  // namespace velmar
