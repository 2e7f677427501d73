/*
 * Blends all four colour channels from the colour read in begin() towards end_, and does nothing
 * without a target.
 */
#include "framework/scene/actions/ColorAction.h"

#include "framework/scene/Actor.h"

namespace fw {

void ColorAction::begin() {
  if (Actor* target = getTarget()) start_ = target->getColor();
}

void ColorAction::update(float percent) {
  Actor* target = getTarget();
  if (!target) return;
  // Assigned directly, so the last step has no rounding error.
  if (percent >= 1) {
    target->setColor(end_);
    return;
  }
  target->setColor(start_.r + (end_.r - start_.r) * percent, start_.g + (end_.g - start_.g) * percent,
                   start_.b + (end_.b - start_.b) * percent, start_.a + (end_.a - start_.a) * percent);
}

}  // namespace fw
