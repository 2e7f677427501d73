#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/PopupOverlayCore.h"
#include "ui/PopupText.h"
#include "ui/RichTextToken.h"

namespace fw {
class Group;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

// A short self-dismissing message in a framed panel in the middle of the
// screen, on whatever stage the caller gives; inline symbol icons allowed.
// Render thread only.
class PopupMessageOverlay {
 public:
  static constexpr const char* kGroupName = "PopupMessageOverlay";

  // The popup on screen or fading, or null. Others may remove it from its
  // parent and clear this to drop it at once (a lost connection does).
  static inline std::shared_ptr<fw::Table> currentPopup;
  static inline std::shared_ptr<fw::Group> overlayGroup;

  static void show(fw::Stage& stage, const std::string& text);

  static std::vector<RichTextToken> tokenize(std::string_view text) { return PopupText::tokenize(text); }
  static std::string stripIconCodes(std::string_view text) { return PopupText::stripIconCodes(text); }
  static PopupLayout layoutFor(const fw::Stage& stage);

 private:
  static PopupOverlayCore::Slot& slot();
};

}  // namespace velmar
