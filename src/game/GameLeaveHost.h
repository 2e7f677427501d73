#pragma once

#include <string>

namespace velmar {

// Where the game screen goes when the player leaves the world; the client
// game implements it with its screens. Render thread.
class GameLeaveHost {
 public:
  virtual ~GameLeaveHost() = default;
  // Makes a new main menu the current screen.
  virtual void showMainMenu() = 0;
  // Makes the connecting screen remembered from the last login current and
  // shows the error text on it; false (nothing done) when none is remembered.
  virtual bool reportOnConnectingScreen(const std::string& text) = 0;
};

}  // namespace velmar
