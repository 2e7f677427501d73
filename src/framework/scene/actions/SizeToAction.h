#pragma once

#include "framework/scene/actions/TemporalAction.h"

namespace fw {

// Sizes the target from its size when the action starts to (width, height).
class SizeToAction : public TemporalAction {
 public:
  SizeToAction(float width, float height, float duration, std::optional<Interpolation> interpolation)
      : TemporalAction(duration, interpolation), endWidth_(width), endHeight_(height) {}

 protected:
  void begin() override;
  void update(float percent) override;

 private:
  float startWidth_ = 0, startHeight_ = 0, endWidth_, endHeight_;
};

}  // namespace fw
