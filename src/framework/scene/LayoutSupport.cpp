/*
 * Serves layout actors with three stateless helpers that reach through the actor's parent, stage
 * and children to pass an invalidation up, fill the parent or switch layout on and off below.
 */
#include "framework/scene/LayoutSupport.h"

#include "framework/scene/Group.h"
#include "framework/scene/Layout.h"
#include "framework/scene/Stage.h"

namespace fw::layout_support {

void invalidateParentHierarchy(Actor& actor) {
  Group* parent = actor.getParent();
  if (Layout* layout = parent ? parent->asLayout() : nullptr) layout->invalidateHierarchy();
}

void fillParent(Actor& actor) {
  Group* parent = actor.getParent();
  if (!parent) return;
  Stage* stage = actor.getStage();
  float width, height;
  if (stage && parent == stage->getRoot()) {
    width = stage->getWidth();
    height = stage->getHeight();
  } else {
    width = parent->getWidth();
    height = parent->getHeight();
  }
  actor.setSize(width, height);
}

// The walk stops at the first Layout on each branch, which gets the call itself. Plain groups are
// only passed through, and the actor the walk starts from is not switched.
void setLayoutEnabledRecursive(Actor& actor, bool enabled) {
  if (auto* group = dynamic_cast<Group*>(&actor)) {
    for (auto& child : group->getChildren()) {
      if (Layout* layout = child->asLayout()) {
        layout->setLayoutEnabled(enabled);
      } else {
        setLayoutEnabledRecursive(*child, enabled);
      }
    }
  }
}

}  // namespace fw::layout_support
