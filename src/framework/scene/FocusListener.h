#pragma once

#include <functional>

#include "framework/scene/Event.h"
#include "framework/scene/EventListener.h"

namespace fw {

// Fired on an actor that gains or loses the keyboard or scroll focus.
// Cancelling a focus-loss event keeps the focus where it is.
class FocusEvent : public Event {
 public:
  enum class Type { keyboard, scroll };

  explicit FocusEvent(Type type) : type_(type) {}
  Type getType() const { return type_; }
  bool isFocused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }
  // The actor losing the focus when this one gains it, and the other way.
  Actor* getRelatedActor() const { return relatedActor_; }
  void setRelatedActor(Actor* actor) { relatedActor_ = actor; }

 private:
  Type type_;
  bool focused_ = false;
  Actor* relatedActor_ = nullptr;
};

class FocusListener : public EventListener {
 public:
  bool handle(Event& event) override;
  virtual void keyboardFocusChanged(FocusEvent& event, Actor* actor, bool focused) {}
  virtual void scrollFocusChanged(FocusEvent& event, Actor* actor, bool focused) {}
};

}  // namespace fw
