#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

// The world map's backdrop swallows every touch-down and scroll, so nothing
// under the open window receives them; it does not close the window.
class WorldMapInputBlocker : public fw::InputListener {
 public:
  bool touchDown(fw::InputEvent&, float, float, int, int) override { return true; }
  bool scrolled(fw::InputEvent&, float, float, float, float) override { return true; }
};

}  // namespace velmar
