#include "world/PendingMapWindow.h"

#include "world/AreaAroundView.h"

namespace velmar {

void PendingMapWindow::addFull(MapWindow window) {
  full_ = std::move(window);
  cells_.clear();
  trimmed_ = false;
}

void PendingMapWindow::addPartial(const MapWindow& strip, const ViewWindow& view) {
  for (size_t i = 0; i < strip.size(); ++i) {
    MapTile tile = placedTile(strip, i);
    cells_.insert_or_assign(TilePosition(tile.getX(), tile.getY(), tile.getFloor()), std::move(tile));
  }
  if (cells_.size() <= cellLimit(view)) return;
  const AreaAroundView kept(view, kKeepMargin);
  std::erase_if(cells_, [&](const auto& entry) { return !kept.contains(entry.first); });
  trimmed_ = true;
}

size_t PendingMapWindow::cellLimit(const ViewWindow& view) {
  // Twice the kept area: a trim is due only every so many strips.
  return 2 * AreaAroundView(view, kKeepMargin).size();
}

MapTile PendingMapWindow::placedTile(const MapWindow& window, size_t index) {
  // A window's tiles carry their view cell; the map's carry their map position.
  const TilePosition position = window.positionAt(index);
  const MapTile& cell = window.tiles()[index];
  MapTile tile(position.getX(), position.getY(), position.getFloor());
  for (size_t k = 0; k < cell.idCount(); ++k) tile.addTileId(cell.idAt(k));
  return tile;
}

}  // namespace velmar
