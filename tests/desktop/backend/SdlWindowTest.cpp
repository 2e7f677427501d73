#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "TempDir.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/desktop/SdlApplication.h"

namespace {

// Runs `body` inside create() of a real SDL window (offscreen unless the
// environment names another video driver).
void withWindow(const std::function<void(fw::Application&, SDL_Window*)>& body) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  class Listener : public fw::NullApplicationListener {
   public:
    explicit Listener(const std::function<void(fw::Application&, SDL_Window*)>& body) : body_(body) {}
    void create() override {
      ran = true;
      body_(fw::Application::current(), SDL_GL_GetCurrentWindow());
    }
    bool ran = false;

   private:
    const std::function<void(fw::Application&, SDL_Window*)>& body_;
  } listener(body);
  velmar::test::TempDir root;
  fw::SdlConfig config;
  config.visible = false;
  config.width = 800;
  config.height = 600;
  config.internalRoot = root.path() / "internal";
  config.localRoot = root.path() / "local";
  config.maxFrames = 1;
  fw::SdlApplication app(listener, config);
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  ASSERT_TRUE(listener.ran);
}

TEST(SdlWindow, AnOpenMaximumLiftsAnEarlierOne) {
  withWindow([](fw::Application& app, SDL_Window* window) {
    ASSERT_NE(window, nullptr);
    fw::DesktopFacilities* desktop = app.desktop();
    ASSERT_NE(desktop, nullptr);
    // The smallest window size, fixed; then a larger size with no maximum.
    desktop->setWindowSizeLimits(640, 360, 640, 360);
    desktop->setWindowedMode(640, 360);
    desktop->setWindowSizeLimits(640, 360, -1, -1);
    desktop->setWindowedMode(1280, 720);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // The minimum still holds.
    desktop->setWindowedMode(100, 100);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
  });
}

}  // namespace
