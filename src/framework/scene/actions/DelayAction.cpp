/*
 * Counts time up to duration_, then passes each act to the wrapped action.
 */
#include "framework/scene/actions/DelayAction.h"

namespace fw {

bool DelayAction::act(float delta) {
  if (time_ < duration_) {
    time_ += delta;
    if (time_ < duration_) return false;
    // Only the overshoot is passed on: time_ 0.9 plus delta 0.3 with duration_ 1 leaves 0.2.
    delta = time_ - duration_;
  }
  if (!action_) return true;
  return action_->act(delta);
}

void DelayAction::restart() {
  DelegateAction::restart();
  time_ = 0;
}

}  // namespace fw
