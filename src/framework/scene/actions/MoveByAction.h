#pragma once

#include "framework/scene/actions/TemporalAction.h"

namespace fw {

// Moves the target by (amountX, amountY) in total, in steps relative to
// wherever it is, so it combines with other movement.
class MoveByAction : public TemporalAction {
 public:
  MoveByAction(float amountX, float amountY, float duration, std::optional<Interpolation> interpolation)
      : TemporalAction(duration, interpolation), amountX_(amountX), amountY_(amountY) {}
  float getAmountX() const { return amountX_; }
  float getAmountY() const { return amountY_; }

 protected:
  void begin() override { lastPercent_ = 0; }
  void update(float percent) override;

 private:
  float amountX_, amountY_;
  float lastPercent_ = 0;
};

}  // namespace fw
