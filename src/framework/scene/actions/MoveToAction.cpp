/*
 * Slides the target's aligned point in a straight line from where begin() found it to the end
 * position.
 */
#include "framework/scene/actions/MoveToAction.h"

#include "framework/scene/Actor.h"

namespace fw {

void MoveToAction::begin() {
  if (Actor* target = getTarget()) {
    startX_ = target->getX(alignment_);
    startY_ = target->getY(alignment_);
  }
}

void MoveToAction::update(float percent) {
  Actor* target = getTarget();
  if (!target) return;
  float x, y;
  // Percent outside 0 to 1 is held at the ends, so an interpolation that overshoots does not carry
  // the target past them.
  if (percent <= 0) {
    x = startX_;
    y = startY_;
  } else if (percent >= 1) {
    x = endX_;
    y = endY_;
  } else {
    x = startX_ + (endX_ - startX_) * percent;
    y = startY_ + (endY_ - startY_) * percent;
  }
  target->setPosition(x, y, alignment_);
}

}  // namespace fw
