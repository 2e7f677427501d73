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

using UpOverlayTokenType = RichTextTokenType;
using UpOverlayToken = RichTextToken;

// The twin of PopupMessageOverlay near the top of the screen, kept in front
// of everything else on its stage (game menus included). Render thread only.
class PopupMessageUpOverlay {
 public:
  static constexpr const char* kGroupName = "PopupMessageUpOverlay";

  static inline std::shared_ptr<fw::Table> currentPopup;
  static inline std::shared_ptr<fw::Group> overlayGroup;

  static void show(fw::Stage& stage, const std::string& text);
  // Raises the host group to the front of its stage while it shows a popup.
  static void bringToFront();

  static std::vector<UpOverlayToken> tokenize(std::string_view text) { return PopupText::tokenize(text); }
  static std::string stripIconCodes(std::string_view text) { return PopupText::stripIconCodes(text); }
  static PopupLayout layoutFor(const fw::Stage& stage);

 private:
  static PopupOverlayCore::Slot& slot();
};

}  // namespace velmar
