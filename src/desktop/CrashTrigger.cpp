#include "desktop/CrashTrigger.h"

#ifdef VELMAR_TEST_HOOKS

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/BlankScreen.h"
#include "framework/core/Numbers.h"

namespace velmar::desktop {

namespace {

// Renders the wrapped screen and fails once the frame count is reached.
class FailingScreen : public fw::Screen {
 public:
  FailingScreen(std::shared_ptr<fw::Screen> inner, int frames) : inner_(std::move(inner)), frames_(frames) {}
  void show() override { inner_->show(); }
  void render(float delta) override {
    inner_->render(delta);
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

ClientGame::StartupSteps CrashTrigger::apply(ClientGame::StartupSteps steps) {
  const char* text = std::getenv(kEnvFrames);
  int32_t frames = 0;
  if (text == nullptr || !fw::Numbers::parseInt(text, frames) || frames <= 0) return steps;
  auto first = steps.makeFirstScreen;
  steps.makeFirstScreen = [first, frames](ClientGame& game) -> std::shared_ptr<fw::Screen> {
    std::shared_ptr<fw::Screen> inner = first ? first(game) : nullptr;
    if (!inner) inner = std::make_shared<BlankScreen>();
    return std::make_shared<FailingScreen>(inner, frames);
  };
  return steps;
}

}  // namespace velmar::desktop

#else

namespace velmar::desktop {

ClientGame::StartupSteps CrashTrigger::apply(ClientGame::StartupSteps steps) { return steps; }

}  // namespace velmar::desktop

#endif
