#pragma once

#include "framework/scene/actions/DelegateAction.h"

namespace fw {

// Waits for the duration, then runs the wrapped action (if any) to its end.
class DelayAction : public DelegateAction {
 public:
  explicit DelayAction(float duration, std::shared_ptr<Action> action = nullptr)
      : DelegateAction(std::move(action)), duration_(duration) {}

  bool act(float delta) override;
  void restart() override;
  void finish() { time_ = duration_; }
  float getTime() const { return time_; }
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

 private:
  float duration_, time_ = 0;
};

}  // namespace fw
