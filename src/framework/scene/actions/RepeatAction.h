#pragma once

#include "framework/scene/actions/DelegateAction.h"

namespace fw {

// Runs the wrapped action count times (kForever: until removed), restarting
// it each time. Each completion takes one act: a repeated run() runs once
// per frame.
class RepeatAction : public DelegateAction {
 public:
  static constexpr int kForever = -1;

  RepeatAction(int count, std::shared_ptr<Action> action) : DelegateAction(std::move(action)), count_(count) {}

  bool act(float delta) override;
  void restart() override;
  // Ends after the current run of the wrapped action.
  void finish() { finished_ = true; }
  int getCount() const { return count_; }

 private:
  int count_, executed_ = 0;
  bool finished_ = false;
};

}  // namespace fw
