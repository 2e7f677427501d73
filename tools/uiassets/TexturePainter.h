#pragma once

#include "UiTextureSpecs.h"
#include "framework/graphics/Pixmap.h"

namespace velmar::uiassets {

// Draws one user-interface texture from its description: plain shapes in a
// consistent palette, sized so nine-patch splits and sheet grids fit.
class TexturePainter {
 public:
  static fw::Pixmap paint(const UiTextureSpec& spec);
};

}  // namespace velmar::uiassets
