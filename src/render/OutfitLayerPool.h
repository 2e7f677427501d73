#pragma once

#include <memory>
#include <vector>

#include "render/OutfitLayer.h"

namespace velmar {

// Reusable layer records: taking one reuses the last freed record or makes
// a new one, so drawing allocates nothing once warm. Render thread only.
class OutfitLayerPool {
 public:
  explicit OutfitLayerPool(size_t initialCapacity = 128) { free_.reserve(initialCapacity); }
  OutfitLayerPool(const OutfitLayerPool&) = delete;
  OutfitLayerPool& operator=(const OutfitLayerPool&) = delete;

  OutfitLayer* obtain();
  // Returns every record of the list to the pool and empties the list.
  void freeAll(std::vector<OutfitLayer*>& list);

  size_t freeCount() const { return free_.size(); }
  size_t madeCount() const { return made_.size(); }

 private:
  std::vector<std::unique_ptr<OutfitLayer>> made_;
  std::vector<OutfitLayer*> free_;
};

}  // namespace velmar
