#pragma once

namespace velmar {

// What the HUD asks of the screens above it. The implementation outlives
// every game screen, so tasks the HUD posts hold this and never the HUD.
// Render thread.
class HudHost {
 public:
  virtual ~HudHost() = default;
  // Makes a new main menu the current screen.
  virtual void showMainMenu() = 0;
  // Runs the current screen's resize with the window's current size.
  virtual void resizeCurrentScreen() = 0;
};

}  // namespace velmar
