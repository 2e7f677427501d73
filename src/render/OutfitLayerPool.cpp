/*
 * Owns every record through made_ and lends out bare pointers, which stay valid until the pool is
 * destroyed. Reused records keep their old values.
 */
#include "render/OutfitLayerPool.h"

namespace velmar {

OutfitLayer* OutfitLayerPool::obtain() {
  if (!free_.empty()) {
    OutfitLayer* layer = free_.back();
    free_.pop_back();
    return layer;
  }
  made_.push_back(std::make_unique<OutfitLayer>());
  return made_.back().get();
}

void OutfitLayerPool::freeAll(std::vector<OutfitLayer*>& list) {
  free_.insert(free_.end(), list.begin(), list.end());
  list.clear();
}

}  // namespace velmar
