/*
 * Advances a timed action by the frame's delta and turns elapsed time into a progress value;
 * restart rewinds it for another run.
 */
#include "framework/scene/actions/TemporalAction.h"

namespace fw {

bool TemporalAction::act(float delta) {
  if (complete_) return true;
  if (!began_) {
    began_ = true;
    begin();
  }
  time_ += delta;
  complete_ = time_ >= duration_;
  // Pinned at the end: time 2.5 of duration 2 gives 1, not 1.25.
  float percent = complete_ ? 1 : time_ / duration_;
  if (interpolation_) percent = interpolation_->apply(percent);
  update(reverse_ ? 1 - percent : percent);
  if (complete_) end();
  return complete_;
}

void TemporalAction::restart() {
  time_ = 0;
  began_ = false;
  complete_ = false;
}

}  // namespace fw
