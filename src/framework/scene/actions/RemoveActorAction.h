#pragma once

#include "framework/scene/Action.h"

namespace fw {

// Removes the target from its parent once.
class RemoveActorAction : public Action {
 public:
  bool act(float delta) override;
  void restart() override { removed_ = false; }

 private:
  bool removed_ = false;
};

}  // namespace fw
