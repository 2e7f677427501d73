#pragma once

#include <functional>

#include "framework/scene/Event.h"
#include "framework/scene/EventListener.h"

namespace fw {

// Fired by a widget after its value, checked state or text changed, also
// when changed by code. Cancelling it undoes the change where the widget
// supports that.
class ChangeEvent : public Event {};

class ChangeListener : public EventListener {
 public:
  using ChangedFn = std::function<void(ChangeEvent& event, Actor* actor)>;

  ChangeListener() = default;
  explicit ChangeListener(ChangedFn onChanged) : onChanged_(std::move(onChanged)) {}

  bool handle(Event& event) override;
  // actor is the event's target. Runs the function given at construction.
  virtual void changed(ChangeEvent& event, Actor* actor);

 private:
  ChangedFn onChanged_;
};

}  // namespace fw
