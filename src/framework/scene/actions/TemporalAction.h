#pragma once

#include <optional>

#include "framework/graphics/Interpolation.h"
#include "framework/scene/Action.h"

namespace fw {

// An action that runs for a duration, passing the progress (0..1, through
// the interpolation) to update. A duration of 0 completes in the first act.
class TemporalAction : public Action {
 public:
  TemporalAction() = default;
  TemporalAction(float duration, std::optional<Interpolation> interpolation)
      : duration_(duration), interpolation_(interpolation) {}

  bool act(float delta) override;
  void restart() override;
  // Jumps to the end on the next act.
  void finish() { time_ = duration_; }

  float getTime() const { return time_; }
  void setTime(float time) { time_ = time; }
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  const std::optional<Interpolation>& getInterpolation() const { return interpolation_; }
  void setInterpolation(std::optional<Interpolation> interpolation) { interpolation_ = interpolation; }
  // Runs from 1 to 0.
  void setReverse(bool reverse) { reverse_ = reverse; }
  bool isReverse() const { return reverse_; }
  bool isComplete() const { return complete_; }

 protected:
  // Before the first update: read the start state from the target.
  virtual void begin() {}
  // After the last update.
  virtual void end() {}
  virtual void update(float percent) = 0;

 private:
  float duration_ = 0, time_ = 0;
  std::optional<Interpolation> interpolation_;
  bool reverse_ = false, began_ = false, complete_ = false;
};

}  // namespace fw
