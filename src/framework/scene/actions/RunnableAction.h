#pragma once

#include <functional>

#include "framework/scene/Action.h"

namespace fw {

// Runs a function once (again after a restart).
class RunnableAction : public Action {
 public:
  explicit RunnableAction(std::function<void()> runnable) : runnable_(std::move(runnable)) {}

  bool act(float delta) override;
  void restart() override { ran_ = false; }

 private:
  std::function<void()> runnable_;
  bool ran_ = false;
};

}  // namespace fw
