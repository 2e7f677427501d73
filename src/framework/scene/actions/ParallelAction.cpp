/*
 * Steps the unfinished actions in each act() and is done when a pass finds none still running.
 * done_ matches actions_ index for index, so addAction() must grow both together.
 */
#include "framework/scene/actions/ParallelAction.h"

#include "framework/scene/Actor.h"

namespace fw {

ParallelAction::ParallelAction(std::vector<std::shared_ptr<Action>> actions) {
  for (auto& action : actions) addAction(std::move(action));
}

void ParallelAction::addAction(std::shared_ptr<Action> action) {
  if (!action) return;
  action->setActor(getActor());
  if (getTarget() != getActor()) action->setTarget(getTarget());
  actions_.push_back(std::move(action));
  done_.push_back(false);
}

bool ParallelAction::act(float delta) {
  if (complete_) return true;
  // Assumed true until an action in this pass reports that it is not done.
  complete_ = true;
  Actor* actor = getActor();
  // The copy keeps the actions alive and the loop valid if one of them changes actions_ while it
  // runs; the size checks on done_ serve the same case.
  std::vector<std::shared_ptr<Action>> actions = actions_;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i < done_.size() && done_[i]) continue;
    bool done = actions[i]->act(delta);
    if (i < done_.size()) done_[i] = done;
    if (!done) complete_ = false;
    // This action was removed from its actor, or the actor left the stage.
    if (getActor() != actor || (actor && !actor->getStage())) return true;
  }
  return complete_;
}

void ParallelAction::restart() {
  complete_ = false;
  for (size_t i = 0; i < actions_.size(); ++i) {
    actions_[i]->restart();
    done_[i] = false;
  }
}

void ParallelAction::setActor(Actor* actor) {
  Action::setActor(actor);
  for (auto& action : actions_) action->setActor(actor);
}

void ParallelAction::setTarget(Actor* target) {
  Action::setTarget(target);
  for (auto& action : actions_) action->setTarget(target);
}

}  // namespace fw
