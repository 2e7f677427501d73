#pragma once

namespace fw {

class Event;

// Told about every event that passes its actor. Returns true when it used
// the event (the event is then marked handled; a touch-down handled this
// way also gives the listener the touch focus of that pointer).
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual bool handle(Event& event) = 0;
};

}  // namespace fw
