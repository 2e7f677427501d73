#pragma once

#include "framework/scene/actions/TemporalAction.h"

namespace fw {

// Changes the target's alpha from its alpha when the action starts.
class AlphaAction : public TemporalAction {
 public:
  AlphaAction(float end, float duration, std::optional<Interpolation> interpolation)
      : TemporalAction(duration, interpolation), end_(end) {}
  float getAlpha() const { return end_; }
  void setAlpha(float alpha) { end_ = alpha; }

 protected:
  void begin() override;
  void update(float percent) override;

 private:
  float start_ = 0, end_;
};

}  // namespace fw
