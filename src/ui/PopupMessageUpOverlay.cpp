/*
 * Forwards to the shared popup code with a slot set to top placement and a topmost host group, and
 * lets callers raise that group.
 */
#include "ui/PopupMessageUpOverlay.h"

#include "framework/scene/Group.h"

namespace velmar {

PopupOverlayCore::Slot& PopupMessageUpOverlay::slot() {
  static PopupOverlayCore::Slot s{PopupLayout::Placement::Top, kGroupName, true, currentPopup, overlayGroup};
  return s;
}

void PopupMessageUpOverlay::show(fw::Stage& stage, const std::string& text) {
  PopupOverlayCore::show(slot(), stage, text);
}

void PopupMessageUpOverlay::bringToFront() {
  // An empty or detached group is left where it is.
  if (overlayGroup && overlayGroup->getStage() && overlayGroup->hasChildren()) overlayGroup->toFront();
}

PopupLayout PopupMessageUpOverlay::layoutFor(const fw::Stage& stage) {
  return PopupOverlayCore::layoutFor(slot(), stage);
}

}  // namespace velmar
