#pragma once

namespace velmar {

// A running tile effect: the effect's id (looked up in the catalogue when
// drawn, so a reload is seen) and its start on the screen clock.
struct TileEffectInstance {
  int effectId = 0;
  float startSeconds = 0;
};

}  // namespace velmar
