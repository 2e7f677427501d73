#pragma once

namespace fw {

// The lifecycle callbacks an application delivers, all on the render thread.
class ApplicationListener {
 public:
  virtual ~ApplicationListener() = default;
  virtual void create() = 0;
  virtual void resize(int width, int height) = 0;
  virtual void render() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void dispose() = 0;
};

}  // namespace fw
