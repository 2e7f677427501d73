#include "core/MapTile.h"

#include <iostream>

namespace velmar {

void MapTile::addTileId(int32_t id, const char* caller) {
  if (traceChanges) {
    std::cout << "[CHANGE-MUT] addTileId(" << id << ") from " << caller << std::endl;
  }
  place(id);
}

void MapTile::addShortTileId(int16_t id) { place(id); }

void MapTile::place(int32_t id) {
  if (!hasFirstId_) {
    firstId_ = id;
    hasFirstId_ = true;
  } else {
    idList2_.push_back(id);
  }
}

std::vector<int32_t> MapTile::getTileIds() const {
  std::vector<int32_t> ids;
  ids.reserve(1 + idList1_.size() + idList2_.size() + idList3_.size());
  if (hasFirstId_) ids.push_back(firstId_);
  ids.insert(ids.end(), idList1_.begin(), idList1_.end());
  ids.insert(ids.end(), idList2_.begin(), idList2_.end());
  ids.insert(ids.end(), idList3_.begin(), idList3_.end());
  return ids;
}

int32_t MapTile::getLayerTopId(int layer) const {
  switch (layer) {
    case 0: return firstId_;
    case 1: return idList1_.empty() ? -1 : idList1_.back();
    case 2: return idList2_.empty() ? -1 : idList2_.back();
    case 3: return idList3_.empty() ? -1 : idList3_.back();
    default: return -1;
  }
}

}  // namespace velmar
