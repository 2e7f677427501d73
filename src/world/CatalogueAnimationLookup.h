#pragma once

#include "world/CreatureAnimationLookup.h"

namespace velmar {

// Clip lengths from the asset catalogue's creature and outfit loaders.
class CatalogueAnimationLookup : public CreatureAnimationLookup {
 public:
  std::optional<float> spriteClipSeconds(int lookType, int key) const override;
  std::optional<float> outfitClipSeconds(int outfitId, int key) const override;
};

}  // namespace velmar
