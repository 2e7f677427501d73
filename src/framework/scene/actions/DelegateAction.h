#pragma once

#include <memory>

#include "framework/scene/Action.h"

namespace fw {

// Wraps another action that runs with the same actor and target.
class DelegateAction : public Action {
 public:
  explicit DelegateAction(std::shared_ptr<Action> action = nullptr) { setAction(std::move(action)); }

  void setAction(std::shared_ptr<Action> action);
  const std::shared_ptr<Action>& getAction() const { return action_; }
  void restart() override;
  void setActor(Actor* actor) override;
  void setTarget(Actor* target) override;

 protected:
  std::shared_ptr<Action> action_;
};

}  // namespace fw
