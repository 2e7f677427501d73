#include "framework/core/Game.h"

#include "framework/core/Application.h"

namespace fw {

void Game::resize(int width, int height) {
  if (screen_) screen_->resize(width, height);
}

void Game::render() {
  if (screen_) screen_->render(Application::hasCurrent() ? Application::current().getDeltaTime() : 0.0f);
}

void Game::pause() {
  if (screen_) screen_->pause();
}

void Game::resume() {
  if (screen_) screen_->resume();
}

void Game::dispose() {
  if (screen_) screen_->hide();
}

void Game::setScreen(std::shared_ptr<Screen> screen) {
  if (screen_) screen_->hide();
  screen_ = std::move(screen);
  if (screen_) {
    screen_->show();
    if (Application::hasCurrent()) {
      screen_->resize(Application::current().getWidth(), Application::current().getHeight());
    }
  }
}

}  // namespace fw
