#pragma once

namespace fw {

// Receives input events. Coordinates are screen pixels, y down. Buttons:
// 0 primary, 1 secondary, 2 middle; a touch is button 0. Each method returns
// true when it handled the event.
class InputProcessor {
 public:
  virtual ~InputProcessor() = default;
  virtual bool keyDown(int keycode) = 0;
  virtual bool keyUp(int keycode) = 0;
  virtual bool keyTyped(char32_t character) = 0;
  virtual bool touchDown(int screenX, int screenY, int pointer, int button) = 0;
  virtual bool touchUp(int screenX, int screenY, int pointer, int button) = 0;
  virtual bool touchDragged(int screenX, int screenY, int pointer) = 0;
  virtual bool mouseMoved(int screenX, int screenY) = 0;
  virtual bool scrolled(float amountX, float amountY) = 0;
};

class InputAdapter : public InputProcessor {
 public:
  bool keyDown(int) override { return false; }
  bool keyUp(int) override { return false; }
  bool keyTyped(char32_t) override { return false; }
  bool touchDown(int, int, int, int) override { return false; }
  bool touchUp(int, int, int, int) override { return false; }
  bool touchDragged(int, int, int) override { return false; }
  bool mouseMoved(int, int) override { return false; }
  bool scrolled(float, float) override { return false; }
};

}  // namespace fw
