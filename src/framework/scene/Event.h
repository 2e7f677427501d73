#pragma once

namespace fw {

class Actor;
class Stage;

// Something that travels through the actor tree: first the capture phase
// from the root down to the target, then (when it bubbles) from the target
// up to the root. Every listener of an actor on the way is told.
class Event {
 public:
  virtual ~Event() = default;

  // Marks the event as used; the input processor then reports it handled.
  void handle() { handled_ = true; }
  // Stops the propagation after the current actor's listeners.
  void stop() { stopped_ = true; }
  // Both, and the actor that fired it may undo what the event announced.
  void cancel() {
    cancelled_ = true;
    stopped_ = true;
    handled_ = true;
  }
  bool isHandled() const { return handled_; }
  bool isStopped() const { return stopped_; }
  bool isCancelled() const { return cancelled_; }

  // The actor the event was fired on.
  Actor* getTarget() const { return target_; }
  void setTarget(Actor* target) { target_ = target; }
  // The actor whose listener is being told right now.
  Actor* getListenerActor() const { return listenerActor_; }
  void setListenerActor(Actor* actor) { listenerActor_ = actor; }
  bool getBubbles() const { return bubbles_; }
  void setBubbles(bool bubbles) { bubbles_ = bubbles; }
  // True while the capture listeners are told.
  bool isCapture() const { return capture_; }
  void setCapture(bool capture) { capture_ = capture; }
  Stage* getStage() const { return stage_; }
  void setStage(Stage* stage) { stage_ = stage; }

 private:
  Stage* stage_ = nullptr;
  Actor* target_ = nullptr;
  Actor* listenerActor_ = nullptr;
  bool capture_ = false;
  bool bubbles_ = true;
  bool handled_ = false;
  bool stopped_ = false;
  bool cancelled_ = false;
};

}  // namespace fw
