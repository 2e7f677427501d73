#include "world/ReachedTiles.h"

#include <algorithm>

#include "core/Directions.h"

namespace velmar {

namespace {

// Wide enough for a view window and its margin at the first search.
constexpr int64_t kInitialSide = 64;

}  // namespace

void ReachedTiles::begin(const TilePosition& start) {
  if (cells_.empty()) {
    width_ = height_ = kInitialSide;
    cells_.resize(static_cast<size_t>(width_ * height_));
  }
  if (++generation_ == 0) {
    // The stamp wrapped: old stamps could pass for the new generation.
    std::fill(cells_.begin(), cells_.end(), Cell{});
    generation_ = 1;
  }
  floor_ = start.getFloor();
  // A window that already covers the start stays where it is, so searches
  // from a moving player keep fitting the same tile map.
  if (indexOf(start) < 0) {
    minX_ = int64_t{start.getX()} - width_ / 2;
    minY_ = int64_t{start.getY()} - height_ / 2;
  }
  queue_.clear();
  head_ = 0;
  reach(start, Directions::NONE, 0);
}

int64_t ReachedTiles::indexOf(const TilePosition& tile) const {
  if (tile.getFloor() != floor_) return -1;
  int64_t x = int64_t{tile.getX()} - minX_;
  int64_t y = int64_t{tile.getY()} - minY_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return y * width_ + x;
}

const ReachedTiles::Reached* ReachedTiles::find(const TilePosition& tile) const {
  int64_t index = indexOf(tile);
  if (index < 0) return nullptr;
  const Cell& cell = cells_[static_cast<size_t>(index)];
  return cell.stamp == generation_ ? &cell.reached : nullptr;
}

void ReachedTiles::reach(const TilePosition& tile, int8_t direction, int32_t depth) {
  int64_t index = indexOf(tile);
  if (index < 0) {
    growToCover(tile);
    index = indexOf(tile);
  }
  cells_[static_cast<size_t>(index)] = Cell{generation_, Reached{direction, depth}};
  queue_.push_back(tile);
}

void ReachedTiles::growToCover(const TilePosition& tile) {
  // At least double the side that must grow, so a search that keeps running
  // out of the window regrows it only a few times.
  int64_t x = tile.getX(), y = tile.getY();
  int64_t minX = minX_, minY = minY_, width = width_, height = height_;
  if (x < minX || x >= minX + width) {
    int64_t grown = std::max(width * 2, x < minX ? minX + width - x : x - minX + 1);
    if (x < minX) minX = minX + width - grown;
    width = grown;
  }
  if (y < minY || y >= minY + height) {
    int64_t grown = std::max(height * 2, y < minY ? minY + height - y : y - minY + 1);
    if (y < minY) minY = minY + height - grown;
    height = grown;
  }

  std::vector<Cell> cells(static_cast<size_t>(width * height));
  for (const TilePosition& reached : queue_) {
    const Cell& old = cells_[static_cast<size_t>(indexOf(reached))];
    int64_t index = (int64_t{reached.getY()} - minY) * width + (int64_t{reached.getX()} - minX);
    cells[static_cast<size_t>(index)] = old;
  }
  cells_ = std::move(cells);
  minX_ = minX;
  minY_ = minY;
  width_ = width;
  height_ = height;
}

std::vector<int8_t> ReachedTiles::pathTo(const TilePosition& end) const {
  const Reached* node = find(end);
  std::vector<int8_t> path(static_cast<size_t>(node->depth));
  TilePosition at = end;
  for (size_t i = path.size(); i > 0; --i) {
    path[i - 1] = node->direction;
    at = Directions::neighbourPosition(at, Directions::oppositeDirection(node->direction));
    node = find(at);
  }
  return path;
}

}  // namespace velmar
