/*
 * Draws explored tiles as filled squares into pixmaps. For the minimap, a world position becomes a
 * grid cell relative to the player, and the cell becomes pixels through a cell size fixed at
 * construction. Later fills cover earlier ones, so the order background, tiles, markers decides
 * what stays visible. The world map is painted by a static method that uses none of this state and
 * works out its own scale on each call.
 */
#include "hud/map/MinimapPainter.h"

#include "framework/graphics/Color.h"
#include "hud/map/MinimapPalette.h"

namespace velmar {

namespace {

void fillSquare(fw::Pixmap& pixmap, int x, int y, int size, uint32_t colour) {
  pixmap.setColor(fw::Color::fromRgba8888(colour));
  pixmap.fillRectangle(x, y, size, size);
}

void fillWhole(fw::Pixmap& pixmap, uint32_t colour) {
  pixmap.setColor(fw::Color::fromRgba8888(colour));
  pixmap.fill();
}

}  // namespace

// The cell size comes from the width alone, rounded down: 82 pixels over 41 cells give 2. The
// pixmap is held by reference and must outlive the painter.
MinimapPainter::MinimapPainter(fw::Pixmap& pixmap, int cellsAcross, int cellsDown)
    : pixmap_(pixmap),
      cellsAcross_(cellsAcross),
      cellsDown_(cellsDown),
      cellSize_(cellsAcross > 0 ? pixmap.getWidth() / cellsAcross : 0) {}

void MinimapPainter::clear() { fillWhole(pixmap_, MinimapPalette::colour(0)); }

void MinimapPainter::paintAll(const ExplorationMap& map, const TilePosition& player,
                              const std::optional<TilePosition>& navigationMarker,
                              const std::optional<TilePosition>& selectedTile) {
  clear();
  const int px = player.getX();
  const int py = player.getY();
  const int floor = player.getFloor();
  for (int dx = -kRadius; dx <= kRadius; ++dx) {
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
      // Looks up the 41 x 41 positions around the player instead of walking the map, so the cost
      // does not grow with what has been explored.
      if (std::optional<int> index = map.indexAt(px + dx, py + dy, floor)) paintTile(px + dx, py + dy, *index, player);
    }
  }
  drawMarker(navigationMarker, player, kNavigationColour);
  drawMarker(selectedTile, player, kSelectedColour);
}

std::optional<MinimapPainter::Cell> MinimapPainter::cellOf(int x, int y, const TilePosition& player) const {
  // The player lands in the middle: column 20 of 41. An even grid has no middle cell, so the one
  // before the centre line is used: column 19 of 40.
  const int column = x - player.getX() + cellsAcross_ / 2 - (cellsAcross_ % 2 == 0 ? 1 : 0);
  const int row = y - player.getY() + cellsDown_ / 2 - (cellsDown_ % 2 == 0 ? 1 : 0);
  if (column < 0 || column >= cellsAcross_ || row < 0 || row >= cellsDown_) return std::nullopt;
  return Cell{column, row};
}

bool MinimapPainter::paintTile(int x, int y, int index, const TilePosition& player) {
  std::optional<Cell> cell = cellOf(x, y, player);
  if (!cell) return false;
  fillCell(cell->column, cell->row, MinimapPalette::colour(index));
  return true;
}

void MinimapPainter::drawMarker(const std::optional<TilePosition>& marker, const TilePosition& player,
                                uint32_t colour) {
  if (!marker || marker->getFloor() != player.getFloor()) return;
  std::optional<Cell> centre = cellOf(marker->getX(), marker->getY(), player);
  // A centre outside the grid drops the whole plus, even where an arm would reach inside. A centre
  // on the edge loses just the arm beyond it: in column 0, away from the corners, four cells are
  // painted.
  if (!centre) return;
  constexpr int kOffsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& offset : kOffsets) {
    const int column = centre->column + offset[0];
    const int row = centre->row + offset[1];
    if (column >= 0 && column < cellsAcross_ && row >= 0 && row < cellsDown_) fillCell(column, row, colour);
  }
}

void MinimapPainter::fillCell(int column, int row, uint32_t colour) {
  fillSquare(pixmap_, column * cellSize_, row * cellSize_, cellSize_, colour);
}

void MinimapPainter::paintWorldMap(fw::Pixmap& pixmap, const WorldMapFloorCache& cache, int left, int top, int n) {
  fillWhole(pixmap, MinimapPalette::colour(0));
  if (n <= 0) return;
  const int cell = pixmap.getWidth() / n;
  const std::vector<int>& xs = cache.xs();
  const std::vector<int>& ys = cache.ys();
  const std::vector<int>& indexes = cache.indexes();
  // The three lists are parallel: entry i of each describes the same tile.
  for (size_t i = 0; i < xs.size(); ++i) {
    // 64-bit: a view panned far off cannot overflow the offsets.
    const int64_t column = int64_t{xs[i]} - left;
    const int64_t row = int64_t{ys[i]} - top;
    if (column < 0 || column >= n || row < 0 || row >= n) continue;
    // With n = 50 and 2-pixel cells, row 0 is filled at y = 98 and row 49 at y = 0. The range
    // check above makes the narrowing casts lossless.
    fillSquare(pixmap, cell * static_cast<int>(column), cell * (n - static_cast<int>(row) - 1), cell, MinimapPalette::colour(indexes[i]));
  }
}

}  // namespace velmar
