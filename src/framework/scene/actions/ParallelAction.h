#pragma once

#include <memory>
#include <vector>

#include "framework/scene/Action.h"

namespace fw {

// Runs its actions at the same time; done when all are done.
class ParallelAction : public Action {
 public:
  ParallelAction() = default;
  explicit ParallelAction(std::vector<std::shared_ptr<Action>> actions);

  void addAction(std::shared_ptr<Action> action);
  const std::vector<std::shared_ptr<Action>>& getActions() const { return actions_; }
  bool act(float delta) override;
  void restart() override;
  void setActor(Actor* actor) override;
  void setTarget(Actor* target) override;

 protected:
  std::vector<std::shared_ptr<Action>> actions_;
  std::vector<bool> done_;
  bool complete_ = false;
};

}  // namespace fw
