#pragma once

namespace fw {

// One screen of a Game. Not disposed by the game when replaced: screens may
// be shown again later.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void show() = 0;
  virtual void render(float delta) = 0;
  virtual void resize(int width, int height) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void hide() = 0;
  virtual void dispose() = 0;
};

class ScreenAdapter : public Screen {
 public:
  void show() override {}
  void render(float) override {}
  void resize(int, int) override {}
  void pause() override {}
  void resume() override {}
  void hide() override {}
  void dispose() override {}
};

}  // namespace fw
