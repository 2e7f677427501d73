#pragma once

#include <memory>
#include <string>

#include "ui/PopupLayout.h"

namespace fw {
class Group;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

// What the centred and the top popup message have in common: one popup at
// a time per overlay, shown on any stage, fading in, held three seconds,
// fading out; a newer text fades the old one out first. Popups never take
// input. Render thread only.
class PopupOverlayCore {
 public:
  static constexpr float kFadeSeconds = 0.35f;
  static constexpr float kHoldSeconds = 3.0f;

  // One overlay: its placement, its host group's name and kind, and the
  // static fields it keeps.
  struct Slot {
    PopupLayout::Placement placement;
    const char* groupName;
    bool topmostGroup;
    std::shared_ptr<fw::Table>& currentPopup;
    std::shared_ptr<fw::Group>& overlayGroup;
  };

  static void show(Slot& slot, fw::Stage& stage, const std::string& text);
  static void ensureOverlayGroup(Slot& slot, fw::Stage& stage);
  static void keepOnTop(Slot& slot, fw::Table* panel);
  static void removePopup(Slot& slot, fw::Table* panel);
  static void showAfterFadeOut(Slot& slot, fw::Stage& stage, const std::string& text);
  // The layout for this stage on the running platform.
  static PopupLayout layoutFor(const Slot& slot, const fw::Stage& stage);
};

}  // namespace velmar
