#pragma once

#include <unordered_map>

#include "world/SpriteFlagLookup.h"

namespace velmar::test {

// Sprite flags from a table: the tile catalogue of a test.
class MemorySpriteFlags : public SpriteFlagLookup {
 public:
  MemorySpriteFlags& define(int32_t spriteId, SpriteFlags flags = {}) {
    flags_[spriteId] = flags;
    return *this;
  }
  void forget(int32_t spriteId) { flags_.erase(spriteId); }
  std::optional<SpriteFlags> flagsOf(int32_t spriteId) const override {
    auto found = flags_.find(spriteId);
    if (found == flags_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::unordered_map<int32_t, SpriteFlags> flags_;
};

}  // namespace velmar::test
