/*
 * Fades the target's alpha in a straight line from its starting value, landing exactly on end_ at
 * percent 1.
 */
#include "framework/scene/actions/AlphaAction.h"

#include "framework/scene/Actor.h"

namespace fw {

void AlphaAction::begin() {
  if (Actor* target = getTarget()) start_ = target->getColor().a;
}

void AlphaAction::update(float percent) {
  Actor* target = getTarget();
  if (!target) return;
  target->getColor().a = percent >= 1 ? end_ : start_ + (end_ - start_) * percent;
}

}  // namespace fw
