/*
 * Removes the target on the first act and is done at once, with or without a target.
 */
#include "framework/scene/actions/RemoveActorAction.h"

#include <memory>

#include "framework/scene/Actor.h"

namespace fw {

bool RemoveActorAction::act(float delta) {
  if (!removed_) {
    removed_ = true;
    if (Actor* target = getTarget()) {
      // Keeps a shared-owned target alive until remove() has returned.
      auto keep = target->weak_from_this().lock();
      target->remove();
    }
  }
  return true;
}

}  // namespace fw
