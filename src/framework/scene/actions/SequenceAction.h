#pragma once

#include "framework/scene/actions/ParallelAction.h"

namespace fw {

// Runs its actions one after the other. The next action starts in the act
// after the one before ended; when an action takes the actor off its stage
// (or removes the sequence), the rest never runs.
class SequenceAction : public ParallelAction {
 public:
  SequenceAction() = default;
  explicit SequenceAction(std::vector<std::shared_ptr<Action>> actions) : ParallelAction(std::move(actions)) {}

  bool act(float delta) override;
  void restart() override;

 private:
  size_t index_ = 0;
};

}  // namespace fw
