/*
 * Gives the base class a null action and supplies its own through getAction(), whose task shows a
 * newly created resolution menu for the stored presets.
 */
#include "screens/ResolutionMenuEntry.h"

#include "screens/FrontEndHost.h"
#include "screens/OptionsMenus.h"
#include "ui/MenuScreen.h"

namespace velmar {

ResolutionMenuEntry::ResolutionMenuEntry(FrontEndHost& host, std::vector<ResolutionPreset> presets)
    : MenuEntry("Resolution", nullptr), host_(host), presets_(std::move(presets)) {}

const std::function<void()>& ResolutionMenuEntry::getAction() const {
  // The task captures this, so it must not run after the entry is destroyed.
  action_ = [this] { openResolutionMenu(); };
  return action_;
}

void ResolutionMenuEntry::openResolutionMenu() const {
  host_.showScreen(OptionsMenus::createResolutionMenu(host_, presets_));
}

}  // namespace velmar
