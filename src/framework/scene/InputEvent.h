#pragma once

#include "framework/graphics/Vector2.h"
#include "framework/scene/Event.h"

namespace fw {

// Touch, mouse and key input as it travels through the actors.
class InputEvent : public Event {
 public:
  enum class Type { touchDown, touchUp, touchDragged, mouseMoved, enter, exit, scrolled, keyDown, keyUp, keyTyped };

  explicit InputEvent(Type type) : type_(type) {}

  Type getType() const { return type_; }
  void setType(Type type) { type_ = type; }
  // Stage coordinates of the pointer (touch and mouse events).
  float getStageX() const { return stageX_; }
  float getStageY() const { return stageY_; }
  void setStageX(float x) { stageX_ = x; }
  void setStageY(float y) { stageY_ = y; }
  int getPointer() const { return pointer_; }
  void setPointer(int pointer) { pointer_ = pointer; }
  int getButton() const { return button_; }
  void setButton(int button) { button_ = button; }
  int getKeyCode() const { return keyCode_; }
  void setKeyCode(int keyCode) { keyCode_ = keyCode; }
  char32_t getCharacter() const { return character_; }
  void setCharacter(char32_t character) { character_ = character; }
  float getScrollAmountX() const { return scrollAmountX_; }
  float getScrollAmountY() const { return scrollAmountY_; }
  void setScrollAmountX(float amount) { scrollAmountX_ = amount; }
  void setScrollAmountY(float amount) { scrollAmountY_ = amount; }
  // enter: the actor the pointer came from; exit: the actor it goes to.
  Actor* getRelatedActor() const { return relatedActor_; }
  void setRelatedActor(Actor* actor) { relatedActor_ = actor; }
  // True when the event goes to a touch-focus listener directly (after its
  // touch-down) rather than through hit-testing.
  bool isTouchFocus() const { return touchFocus_; }
  void setTouchFocus(bool touchFocus) { touchFocus_ = touchFocus; }

  // The stage position in the coordinates of the given actor.
  Vector2 toCoordinates(const Actor& actor) const;
  bool isTouchEvent() const { return type_ == Type::touchDown || type_ == Type::touchUp || type_ == Type::touchDragged; }

 private:
  Type type_;
  float stageX_ = 0, stageY_ = 0;
  int pointer_ = 0, button_ = -1, keyCode_ = 0;
  char32_t character_ = 0;
  float scrollAmountX_ = 0, scrollAmountY_ = 0;
  Actor* relatedActor_ = nullptr;
  bool touchFocus_ = true;
};

}  // namespace fw
