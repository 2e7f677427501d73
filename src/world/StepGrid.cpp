#include "world/StepGrid.h"

#include <algorithm>

namespace velmar {

bool StepGrid::reset(int32_t floor, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  // One closed cell on each side of the tiles.
  const int64_t width = int64_t{maxX} - minX + 3;
  const int64_t height = int64_t{maxY} - minY + 3;
  if (width <= 2 || height <= 2 || width > kMaxCells || height > kMaxCells || width * height > kMaxCells) {
    clear();
    return false;
  }
  floor_ = floor;
  originX_ = int64_t{minX} - 1;
  originY_ = int64_t{minY} - 1;
  width_ = width;
  height_ = height;
  // assign keeps the storage when the window does not grow.
  cells_.assign(static_cast<size_t>(width * height), 0);
  return true;
}

void StepGrid::clear() {
  cells_.clear();
  width_ = height_ = 0;
}

}  // namespace velmar
