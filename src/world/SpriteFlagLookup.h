#pragma once

#include <cstdint>
#include <optional>

namespace velmar {

// The tile-sprite flags the walking rules read.
struct SpriteFlags {
  bool up = false;  // blocks its tile
  bool sh = false;  // usable (shop or depot entrance); always enterable
  bool fo = false;  // always enterable; searches may be asked to avoid it
};

// Where the walking rules find a sprite's flags: the tile catalogue in the
// client, a table in tests and tools. None for an id nobody defines.
class SpriteFlagLookup {
 public:
  virtual ~SpriteFlagLookup() = default;
  virtual std::optional<SpriteFlags> flagsOf(int32_t spriteId) const = 0;
};

}  // namespace velmar
