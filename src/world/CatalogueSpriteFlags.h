#pragma once

#include "world/SpriteFlagLookup.h"

namespace velmar {

// Sprite flags from the tile loader the asset catalogue holds at the moment
// of the call (packs may be reloaded while the screen lives).
class CatalogueSpriteFlags : public SpriteFlagLookup {
 public:
  std::optional<SpriteFlags> flagsOf(int32_t spriteId) const override;
  // The tile loader: reloaded packs come with a new one.
  std::shared_ptr<const void> source() const override;
  // The one the walking rules use unless given another.
  static const CatalogueSpriteFlags& instance();
};

}  // namespace velmar
