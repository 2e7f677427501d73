#pragma once

#include <memory>
#include <unordered_map>

#include "world/SpriteFlagLookup.h"

namespace velmar::test {

// Sprite flags from a table: the tile catalogue of a test.
class MemorySpriteFlags : public SpriteFlagLookup {
 public:
  MemorySpriteFlags& define(int32_t spriteId, SpriteFlags flags = {}) {
    flags_[spriteId] = flags;
    changed();
    return *this;
  }
  void forget(int32_t spriteId) {
    flags_.erase(spriteId);
    changed();
  }
  std::optional<SpriteFlags> flagsOf(int32_t spriteId) const override {
    auto found = flags_.find(spriteId);
    if (found == flags_.end()) return std::nullopt;
    return found->second;
  }
  // A new source with every change, as a reloaded catalogue would be.
  std::shared_ptr<const void> source() const override { return source_; }

 private:
  void changed() { source_ = std::make_shared<int>(0); }

  std::unordered_map<int32_t, SpriteFlags> flags_;
  std::shared_ptr<const void> source_ = std::make_shared<int>(0);
};

}  // namespace velmar::test
