/*
 * Resizes the target in a straight line from the size read in begin() to the end size, which is
 * set exactly at the end.
 */
#include "framework/scene/actions/SizeToAction.h"

#include "framework/scene/Actor.h"

namespace fw {

void SizeToAction::begin() {
  if (Actor* target = getTarget()) {
    startWidth_ = target->getWidth();
    startHeight_ = target->getHeight();
  }
}

void SizeToAction::update(float percent) {
  Actor* target = getTarget();
  if (!target) return;
  if (percent >= 1) {
    target->setSize(endWidth_, endHeight_);
  } else {
    // A width going from 100 to 200 is 125 at percent 0.25. Percent below 0 is not held, so it
    // gives less than the start size.
    target->setSize(startWidth_ + (endWidth_ - startWidth_) * percent,
                    startHeight_ + (endHeight_ - startHeight_) * percent);
  }
}

}  // namespace fw
