#pragma once

#include "framework/core/ApplicationType.h"
#include "framework/graphics/Vector2.h"

namespace velmar {

// Where and how large a popup message is drawn, from the screen alone.
struct PopupLayout {
  enum class Placement { Centre, Top };

  bool mobile = false;
  // The panel's scale on touch devices (1 on the desktop).
  float scale = 1;
  // Widest line of text, in stage units before scaling.
  float maxLineWidth = 0;

  // graphicsWidth/Height: the screen in pixels; worldWidth/Height: the
  // stage's viewport.
  static PopupLayout compute(Placement placement, fw::ApplicationType type, int graphicsWidth, int graphicsHeight,
                             float worldWidth, float worldHeight);
  // The panel's lower-left corner for a packed panel of width x height.
  fw::Vector2 position(Placement placement, float worldWidth, float worldHeight, float width, float height) const;
};

}  // namespace velmar
