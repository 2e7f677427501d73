#include "framework/scene/actions/RepeatAction.h"

namespace fw {

bool RepeatAction::act(float delta) {
  if (executed_ == count_) return true;
  if (!action_) return true;
  // Keep the wrapped action alive: it may remove this one.
  std::shared_ptr<Action> action = action_;
  if (action->act(delta)) {
    if (finished_) return true;
    if (count_ > 0) ++executed_;
    if (executed_ == count_) return true;
    action->restart();
  }
  return false;
}

void RepeatAction::restart() {
  DelegateAction::restart();
  executed_ = 0;
  finished_ = false;
}

}  // namespace fw
