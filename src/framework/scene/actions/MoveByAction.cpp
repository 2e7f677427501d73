/*
 * Moves the target by the share gained since the last update: percent going from 0.25 to 0.75 adds
 * half of each amount.
 */
#include "framework/scene/actions/MoveByAction.h"

#include "framework/scene/Actor.h"

namespace fw {

void MoveByAction::update(float percent) {
  float step = percent - lastPercent_;
  lastPercent_ = percent;
  if (Actor* target = getTarget()) target->moveBy(amountX_ * step, amountY_ * step);
}

}  // namespace fw
