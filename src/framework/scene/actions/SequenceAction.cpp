#include "framework/scene/actions/SequenceAction.h"

#include "framework/scene/Actor.h"

namespace fw {

bool SequenceAction::act(float delta) {
  if (index_ >= actions_.size()) return true;
  Actor* actor = getActor();
  std::shared_ptr<Action> current = actions_[index_];
  if (current->act(delta)) {
    // This sequence was removed from its actor, or the actor left the stage:
    // nothing after this step runs.
    if (getActor() != actor || !actor || !actor->getStage()) return true;
    ++index_;
    return index_ >= actions_.size();
  }
  return false;
}

void SequenceAction::restart() {
  ParallelAction::restart();
  index_ = 0;
}

}  // namespace fw
