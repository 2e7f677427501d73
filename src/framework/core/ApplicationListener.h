#pragma once

namespace fw {

// The lifecycle callbacks an application delivers, all on the render thread.
class ApplicationListener {
 public:
  virtual ~ApplicationListener() = default;
  // Before the window and its GL context are made, with the files already
  // there: work that needs no GL (reading files) can start here, and the
  // window opens meanwhile.
  virtual void prepare() {}
  virtual void create() = 0;
  virtual void resize(int width, int height) = 0;
  virtual void render() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void dispose() = 0;
};

}  // namespace fw
