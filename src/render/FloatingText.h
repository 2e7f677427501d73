#pragma once

#include <optional>
#include <string>

#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/TextureRegion.h"

namespace velmar {

// One short-lived text or icon over the map.
struct FloatingText {
  std::string text;
  int kind = 0;
  float startSeconds = 0;
  float x = 0;  // horizontal centre, world pixels
  float y = 0;  // vertical anchor before the rise
  float width = 0;  // at font scale 1; 0 for icons
  std::optional<fw::TextureRegion> icon;
  // Laid out once at scale 1, in white.
  fw::GlyphLayout layout;
};

}  // namespace velmar
