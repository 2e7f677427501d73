#pragma once

#include <optional>

namespace velmar {

// What figures read of the sprite catalogues to time their animations: the
// length of a clip of a creature sprite set or of an outfit part. None when
// the set, the part or the clip is missing. Render thread only.
class CreatureAnimationLookup {
 public:
  virtual ~CreatureAnimationLookup() = default;

  virtual std::optional<float> spriteClipSeconds(int lookType, int key) const = 0;
  virtual std::optional<float> outfitClipSeconds(int outfitId, int key) const = 0;

  // The catalogue's loaders (Assets), read at each call so a reload is seen.
  static const CreatureAnimationLookup& catalogue();
};

}  // namespace velmar
