#pragma once

#include "framework/scene/actions/TemporalAction.h"

namespace fw {

// Moves the point of the target named by the Align bits (bottom-left by
// default) from where it is when the action starts to (x, y).
class MoveToAction : public TemporalAction {
 public:
  MoveToAction(float x, float y, int alignment, float duration, std::optional<Interpolation> interpolation)
      : TemporalAction(duration, interpolation), endX_(x), endY_(y), alignment_(alignment) {}
  float getX() const { return endX_; }
  float getY() const { return endY_; }
  void setPosition(float x, float y) {
    endX_ = x;
    endY_ = y;
  }

 protected:
  void begin() override;
  void update(float percent) override;

 private:
  float startX_ = 0, startY_ = 0, endX_, endY_;
  int alignment_;
};

}  // namespace fw
