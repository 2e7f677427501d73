#pragma once

#include <functional>

#include "framework/scene/Actor.h"

namespace velmar {

// An invisible, untouchable actor whose act step runs the minimap's
// per-frame check.
class MinimapRefreshActor : public fw::Actor {
 public:
  explicit MinimapRefreshActor(std::function<void()> check) : check_(std::move(check)) {
    setTouchable(fw::Touchable::disabled);
  }
  void act(float delta) override {
    fw::Actor::act(delta);
    if (check_) check_();
  }

 private:
  std::function<void()> check_;
};

}  // namespace velmar
