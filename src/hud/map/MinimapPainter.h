#pragma once

#include <cstdint>
#include <optional>

#include "core/TilePosition.h"
#include "framework/graphics/Pixmap.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/WorldMapFloorCache.h"

namespace velmar {

// Paints the exploration map into CPU pixmaps: the minimap's grid around
// the player (north at the top) with its two plus-shaped markers, and the
// world map's view of one cached floor.
class MinimapPainter {
 public:
  static constexpr int kRadius = 20;
  static constexpr int kCells = 2 * kRadius + 1;
  static constexpr uint32_t kNavigationColour = 0xFF0000FF;
  static constexpr uint32_t kSelectedColour = 0xFFFFFFFF;

  struct Cell {
    int column;
    int row;
    bool operator==(const Cell&) const = default;
  };

  // The pixmap is (2 x cells) pixels square for the minimap.
  explicit MinimapPainter(fw::Pixmap& pixmap, int cellsAcross = kCells, int cellsDown = kCells);

  void clear();
  // Clears, paints every explored tile of the grid, then the navigation
  // marker and the selected tile.
  void paintAll(const ExplorationMap& map, const TilePosition& player,
                const std::optional<TilePosition>& navigationMarker, const std::optional<TilePosition>& selectedTile);
  // The grid cell of a position, none outside the grid.
  std::optional<Cell> cellOf(int x, int y, const TilePosition& player) const;
  // Fills the tile's cell with its palette colour; false outside the grid.
  bool paintTile(int x, int y, int index, const TilePosition& player);
  // A plus of five cells on the marker's cell, clipped at the grid's edge;
  // nothing for a marker on another floor or outside the grid.
  void drawMarker(const std::optional<TilePosition>& marker, const TilePosition& player, uint32_t colour);

  // The world map: a view of n x n tiles from (left, top), 2 pixels per
  // tile at the pixmap's own size. The view's top row goes to the pixmap's
  // last row (the image shows the pixmap flipped).
  static void paintWorldMap(fw::Pixmap& pixmap, const WorldMapFloorCache& cache, int left, int top, int n);

 private:
  void fillCell(int column, int row, uint32_t colour);

  fw::Pixmap& pixmap_;
  int cellsAcross_;
  int cellsDown_;
  int cellSize_;
};

}  // namespace velmar
