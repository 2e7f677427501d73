/*
 * Sets the target's visibility and finishes in the same act, with or without a target.
 */
#include "framework/scene/actions/VisibleAction.h"

#include "framework/scene/Actor.h"

namespace fw {

bool VisibleAction::act(float delta) {
  if (Actor* target = getTarget()) target->setVisible(visible_);
  return true;
}

}  // namespace fw
