/*
 * Fixes a rectangle of tiles around the player at construction and answers from those inclusive
 * bounds, so a player who has moved needs a new object.
 */
#include "world/AreaAroundView.h"

namespace velmar {

AreaAroundView::AreaAroundView(const ViewWindow& view, int margin)
    : left_(int64_t{view.player().getX()} - view.leftTiles() - margin),
      right_(int64_t{view.player().getX()} + view.rightTiles() + margin),
      top_(int64_t{view.player().getY()} - view.upTiles() - margin),
      bottom_(int64_t{view.player().getY()} + view.downTiles() + margin),
      floor_(view.player().getFloor()) {}

bool AreaAroundView::contains(const TilePosition& cell) const {
  return cell.getFloor() == floor_ && cell.getX() >= left_ && cell.getX() <= right_ && cell.getY() >= top_ &&
         cell.getY() <= bottom_;
}

size_t AreaAroundView::size() const {
  if (right_ < left_ || bottom_ < top_) return 0;
  // Both ends count: bounds 3 to 7 give 7 - 3 + 1 = 5 columns.
  return static_cast<size_t>(right_ - left_ + 1) * static_cast<size_t>(bottom_ - top_ + 1);
}

}  // namespace velmar
