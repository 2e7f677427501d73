#pragma once

#include "framework/scene/Action.h"

namespace fw {

// Shows or hides the target at once.
class VisibleAction : public Action {
 public:
  explicit VisibleAction(bool visible) : visible_(visible) {}
  bool act(float delta) override;

 private:
  bool visible_;
};

}  // namespace fw
