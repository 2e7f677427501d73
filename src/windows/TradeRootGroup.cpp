/*
 * After its children have acted, the open window's layer moves above its siblings and lets the
 * window check the stage size.
 */
#include "windows/TradeRootGroup.h"

#include "windows/TradeWindow.h"

namespace velmar {

void TradeRootGroup::act(float delta) {
  fw::Group::act(delta);
  if (!window_.isOpen() || !isVisible() || getParent() == nullptr) return;
  const auto& siblings = getParent()->getChildren();
  if (!siblings.empty() && siblings.back().get() != this) toFront();
  window_.rebuildIfResized();
}

}  // namespace velmar
