#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/KeyAction.h"
#include "screens/ResolutionPreset.h"

namespace fw {
class Event;
}

namespace velmar {

class ConfirmDialogScreen;
class FrontEndHost;
class MenuScreen;

// The menus behind the main menu's settings and remove buttons: options,
// key bindings and resolution, each built anew from the current settings
// every time it is shown, and the delete confirmation. Render thread only.
class OptionsMenus {
 public:
  OptionsMenus() = delete;

  static std::shared_ptr<MenuScreen> createOptionsMenu(FrontEndHost& host);
  static std::shared_ptr<MenuScreen> createKeyBindMenu(FrontEndHost& host);
  static std::shared_ptr<MenuScreen> createResolutionMenu(FrontEndHost& host,
                                                          const std::vector<ResolutionPreset>& presets);
  // The presets the options menu offers on this platform.
  static std::vector<ResolutionPreset> platformPresets(bool mobile);

  // "Really delete?": OK runs the removal, then a new main menu; Cancel
  // shows a new main menu. The caller shows the dialog.
  static std::shared_ptr<ConfirmDialogScreen> createDeleteCharacterDialog(FrontEndHost& host,
                                                                          std::function<void()> removal);

  // Window size, limits, settings and view size; a new tile size discards
  // the downloaded data and reloads the interface assets. Then the options menu.
  static void applyResolution(FrontEndHost& host, int width, int height, int tileSize);
  // The capture overlay over the current menu screen; nothing on any other screen.
  static void startKeyRebind(FrontEndHost& host, KeyAction action);
  // The next relay region (saved), then the options menu again.
  static void cycleRegion(FrontEndHost& host);
  // The current screen is sized again to the application's size.
  static void relayoutCurrentScreen(FrontEndHost& host);
  static bool isTouchDown(const fw::Event& event);
  // The key-binding menu's label of an action: "name: [key]", followed by
  // " (also other, ...)" when other actions share that key.
  static std::string keyBindLabel(FrontEndHost& host, KeyAction action);
  // What a rebind onto a shared key tells the player, empty when the key is
  // the action's alone.
  static std::string sharedKeyNotice(FrontEndHost& host, KeyAction action);

 private:
  static std::shared_ptr<MenuScreen> newMenu(FrontEndHost& host, std::string title, std::string subtitle,
                                             std::vector<std::shared_ptr<class MenuEntry>> entries,
                                             std::vector<std::shared_ptr<class MenuEntry>> bottom, int alignment);
  static void showOptions(FrontEndHost& host);
  static std::string actionName(FrontEndHost& host, KeyAction action);
  static std::string namesOfOthersOnKey(FrontEndHost& host, KeyAction action);
};

}  // namespace velmar
