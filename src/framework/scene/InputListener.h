#pragma once

#include "framework/scene/EventListener.h"

namespace fw {

class Actor;
class InputEvent;

// Splits input events into one method per type, with the pointer position
// in the listener actor's coordinates. Return true to handle an event.
class InputListener : public EventListener {
 public:
  bool handle(Event& event) override;

  // True keeps the touch focus: drags and the touch-up of this pointer come
  // here, wherever they happen.
  virtual bool touchDown(InputEvent& event, float x, float y, int pointer, int button) { return false; }
  virtual void touchUp(InputEvent& event, float x, float y, int pointer, int button) {}
  virtual void touchDragged(InputEvent& event, float x, float y, int pointer) {}
  // Only when no button is down (desktop).
  virtual bool mouseMoved(InputEvent& event, float x, float y) { return false; }
  // The pointer went over the actor (or one of its children); fromActor is
  // where it came from, may be null.
  virtual void enter(InputEvent& event, float x, float y, int pointer, Actor* fromActor) {}
  virtual void exit(InputEvent& event, float x, float y, int pointer, Actor* toActor) {}
  virtual bool scrolled(InputEvent& event, float x, float y, float amountX, float amountY) { return false; }
  virtual bool keyDown(InputEvent& event, int keycode) { return false; }
  virtual bool keyUp(InputEvent& event, int keycode) { return false; }
  virtual bool keyTyped(InputEvent& event, char32_t character) { return false; }
};

}  // namespace fw
