#pragma once

#include "framework/core/Screen.h"

namespace velmar {

// Shown when no first screen is configured: clears the window each frame.
class BlankScreen : public fw::ScreenAdapter {
 public:
  void render(float delta) override;
};

}  // namespace velmar
