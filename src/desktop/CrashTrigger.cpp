/*
 * Reads a frame count from the environment and, when it is a positive number, has the platform
 * wrap its first screen in one that forwards each call and throws from render once that many
 * frames are drawn. Without VELMAR_TEST_HOOKS, apply hands the platform back unchanged.
 */
#include "desktop/CrashTrigger.h"

#ifdef VELMAR_TEST_HOOKS

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/core/Numbers.h"
#include "framework/core/Screen.h"

namespace velmar::desktop {

namespace {

// Renders the wrapped screen and fails once the frame count is reached.
class FailingScreen : public fw::Screen {
 public:
  FailingScreen(std::shared_ptr<fw::Screen> inner, int frames) : inner_(std::move(inner)), frames_(frames) {}
  void show() override { inner_->show(); }
  void render(float delta) override {
    inner_->render(delta);
    // The inner screen has already rendered when the count is checked: with frames_ at 3, the
    // third render completes and then throws.
    if (++rendered_ == frames_) throw std::runtime_error("test crash after " + std::to_string(frames_) + " frames");
  }
  void resize(int width, int height) override { inner_->resize(width, height); }
  void pause() override { inner_->pause(); }
  void resume() override { inner_->resume(); }
  void hide() override { inner_->hide(); }
  void dispose() override { inner_->dispose(); }

 private:
  std::shared_ptr<fw::Screen> inner_;
  int frames_;
  int rendered_ = 0;
};

}  // namespace

ClientLauncher::Platform CrashTrigger::apply(ClientLauncher::Platform platform) {
  const char* text = std::getenv(kEnvFrames);
  int32_t frames = 0;
  // An unset variable, text that parseInt refuses, zero and negative numbers leave the platform as
  // it came.
  if (text == nullptr || !fw::Numbers::parseInt(text, frames) || frames <= 0) return platform;
  platform.wrapFirstScreen = [frames](std::shared_ptr<fw::Screen> first) -> std::shared_ptr<fw::Screen> {
    return std::make_shared<FailingScreen>(std::move(first), frames);
  };
  return platform;
}

}  // namespace velmar::desktop

#else

namespace velmar::desktop {

ClientLauncher::Platform CrashTrigger::apply(ClientLauncher::Platform platform) { return platform; }

}  // namespace velmar::desktop

#endif
