#pragma once

#include <functional>
#include <memory>

namespace velmar {

class ConfirmDialogScreen;
class FrontEndHost;

// The menus behind the main menu's settings and remove buttons.
class OptionsMenus {
 public:
  OptionsMenus() = delete;

  // "Really delete?": OK runs the removal, then a new main menu; Cancel
  // shows a new main menu. The caller shows the dialog.
  static std::shared_ptr<ConfirmDialogScreen> createDeleteCharacterDialog(FrontEndHost& host,
                                                                          std::function<void()> removal);
};

}  // namespace velmar
