#include "framework/core/Game.h"

#include "framework/core/Application.h"

namespace fw {

// Each call holds its own reference: a screen may show another screen from
// inside its own callback, which would otherwise free it mid-call.
void Game::resize(int width, int height) {
  if (auto screen = screen_) screen->resize(width, height);
}

void Game::render() {
  retired_.clear();
  if (auto screen = screen_) screen->render(Application::hasCurrent() ? Application::current().getDeltaTime() : 0.0f);
}

void Game::pause() {
  if (auto screen = screen_) screen->pause();
}

void Game::resume() {
  if (auto screen = screen_) screen->resume();
}

void Game::dispose() {
  if (screen_) screen_->hide();
  retired_.clear();
}

void Game::setScreen(std::shared_ptr<Screen> screen) {
  if (screen_) {
    screen_->hide();
    retired_.push_back(screen_);
  }
  screen_ = std::move(screen);
  if (screen_) {
    screen_->show();
    if (Application::hasCurrent()) {
      screen_->resize(Application::current().getWidth(), Application::current().getHeight());
    }
  }
}

}  // namespace fw
