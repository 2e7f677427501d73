#pragma once

namespace fw {

class Actor;

// Something an actor does over time. The actor runs its actions in act;
// act returns true when the action is done, and the actor then drops it.
// The target is the actor the action changes (its own actor unless set).
class Action {
 public:
  virtual ~Action() = default;

  virtual bool act(float delta) = 0;
  // Back to the start, keeping its settings.
  virtual void restart() {}

  Actor* getActor() const { return actor_; }
  // Set by Actor::addAction (null when removed).
  virtual void setActor(Actor* actor) {
    actor_ = actor;
    if (!targetSet_) target_ = actor;
  }
  Actor* getTarget() const { return target_; }
  virtual void setTarget(Actor* target) {
    target_ = target;
    targetSet_ = target != nullptr;
  }

 private:
  Actor* actor_ = nullptr;
  Actor* target_ = nullptr;
  bool targetSet_ = false;
};

}  // namespace fw
