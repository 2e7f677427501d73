/*
 * Builds the list and layer views of a map cell's identifiers and prints the debug trace.
 */
#include "core/MapTile.h"

#include <iostream>

namespace velmar {

void MapTile::trace(int32_t id, const char* caller) const {
  std::cout << "[CHANGE-MUT] addTileId(" << id << ") from " << caller << std::endl;
}

std::vector<int32_t> MapTile::getTileIds() const {
  std::vector<int32_t> ids;
  ids.reserve(count_);
  for (size_t i = 0; i < count_; ++i) ids.push_back(idAt(i));
  return ids;
}

int32_t MapTile::getLayerTopId(int layer) const {
  switch (layer) {
    case 0: return getFirstId();
    // Identifiers 7, 8, 9 give 9; 7 alone gives -1, as the ground belongs to layer 0.
    case 2: return count_ >= 2 ? idAt(count_ - 1) : -1;
    default: return -1;
  }
}

}  // namespace velmar
