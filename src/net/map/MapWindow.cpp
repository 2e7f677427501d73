/*
 * Converts between map positions and indexes into a list of tiles stored row by row. The lookups
 * build on one another, at on find and find on contains, so the bounds test sits in one place.
 */
#include "net/map/MapWindow.h"

#include <stdexcept>

namespace velmar {

MapWindow::MapWindow(TilePosition origin, int width, int height)
    : origin_(origin), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  // Uses the clamped members, since a negative size cast to size_t would ask for an enormous
  // reservation.
  tiles_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

TilePosition MapWindow::positionAt(size_t index) const {
  // A width of 0 would divide by zero below. With width 5, index 7 is column 2 of row 1.
  const int w = width_ > 0 ? width_ : 1;
  return TilePosition(origin_.getX() + static_cast<int>(index % static_cast<size_t>(w)),
                      origin_.getY() + static_cast<int>(index / static_cast<size_t>(w)), origin_.getFloor());
}

bool MapWindow::contains(const TilePosition& position) const {
  // Taken in 64 bits, as the difference of two far apart int coordinates can overflow an int.
  const int64_t dx = int64_t{position.getX()} - origin_.getX();
  const int64_t dy = int64_t{position.getY()} - origin_.getY();
  return position.getFloor() == origin_.getFloor() && dx >= 0 && dx < width_ && dy >= 0 && dy < height_;
}

const MapTile* MapWindow::find(const TilePosition& position) const {
  if (!contains(position)) return nullptr;
  const size_t index = static_cast<size_t>(int64_t{position.getY()} - origin_.getY()) * static_cast<size_t>(width_) +
                       static_cast<size_t>(int64_t{position.getX()} - origin_.getX());
  // While the window is still being filled, a position inside the rectangle may have no tile yet.
  return index < tiles_.size() ? &tiles_[index] : nullptr;
}

const MapTile& MapWindow::at(const TilePosition& position) const {
  const MapTile* tile = find(position);
  if (tile == nullptr) throw std::out_of_range("no tile at that position in the map window");
  return *tile;
}

}  // namespace velmar
