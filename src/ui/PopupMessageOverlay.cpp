/*
 * Forwards to the shared popup code with a slot set to centre placement and a plain host group;
 * the slot is static because queued actions keep its address.
 */
#include "ui/PopupMessageOverlay.h"

namespace velmar {

PopupOverlayCore::Slot& PopupMessageOverlay::slot() {
  static PopupOverlayCore::Slot s{PopupLayout::Placement::Centre, kGroupName, false, currentPopup, overlayGroup};
  return s;
}

void PopupMessageOverlay::show(fw::Stage& stage, const std::string& text) { PopupOverlayCore::show(slot(), stage, text); }

PopupLayout PopupMessageOverlay::layoutFor(const fw::Stage& stage) { return PopupOverlayCore::layoutFor(slot(), stage); }

}  // namespace velmar
