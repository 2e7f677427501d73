/*
 * Keeps the wrapped action on the wrapper's actor and target by forwarding each change to it.
 */
#include "framework/scene/actions/DelegateAction.h"

namespace fw {

// An action set later still gets the current actor, plus the target when that is a different one.
void DelegateAction::setAction(std::shared_ptr<Action> action) {
  action_ = std::move(action);
  if (action_) {
    action_->setActor(getActor());
    if (getTarget() != getActor()) action_->setTarget(getTarget());
  }
}

void DelegateAction::restart() {
  if (action_) action_->restart();
}

void DelegateAction::setActor(Actor* actor) {
  Action::setActor(actor);
  if (action_) action_->setActor(actor);
}

void DelegateAction::setTarget(Actor* target) {
  Action::setTarget(target);
  if (action_) action_->setTarget(target);
}

}  // namespace fw
