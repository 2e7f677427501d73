#pragma once

#include <cstdint>
#include <memory>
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
  // What the flags are read from at the moment: while it stays the same
  // object, flagsOf keeps its answers, so what is derived from them may be
  // kept. Null for a lookup that never changes.
  virtual std::shared_ptr<const void> source() const { return nullptr; }
};

}  // namespace velmar
