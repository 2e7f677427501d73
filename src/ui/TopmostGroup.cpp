/*
 * Lets the children act first, then reorders only when the root's last child is some other actor.
 */
#include "ui/TopmostGroup.h"

#include "framework/scene/Stage.h"

namespace velmar {

void TopmostGroup::act(float delta) {
  fw::Group::act(delta);
  fw::Stage* stage = getStage();
  if (!hasChildren() || !stage) return;
  const auto& top = stage->getRoot()->getChildren();
  if (!top.empty() && top.back().get() != this) toFront();
}

}  // namespace velmar
