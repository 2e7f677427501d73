#pragma once

#include <memory>
#include <vector>

#include "framework/core/ApplicationListener.h"
#include "framework/core/Screen.h"

namespace fw {

// An application listener that forwards the lifecycle to its current screen.
// Screens are shared: the game keeps the current one alive, callers may keep
// others to show again.
class Game : public ApplicationListener {
 public:
  void resize(int width, int height) override;
  void render() override;
  void pause() override;
  void resume() override;
  void dispose() override;

  // Hides the old screen, makes the new one current, then shows and sizes it.
  // The old screen is released at the start of the next render, so a screen
  // may show another from inside its own input, act or render callbacks.
  void setScreen(std::shared_ptr<Screen> screen);
  Screen* getScreen() const { return screen_.get(); }
  std::shared_ptr<Screen> getScreenShared() const { return screen_; }

 private:
  std::shared_ptr<Screen> screen_;
  std::vector<std::shared_ptr<Screen>> retired_;
};

}  // namespace fw
