#include "screens/OptionsMenus.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/MainMenuScreen.h"

namespace velmar {

std::shared_ptr<ConfirmDialogScreen> OptionsMenus::createDeleteCharacterDialog(FrontEndHost& host,
                                                                               std::function<void()> removal) {
  const std::string language = host.getSettings().getLanguage();
  auto toMainMenu = [&host] { host.showScreen(MainMenuScreen::create(host)); };
  return ConfirmDialogScreen::create(
      host, Assets::translate(language, "id_really_delete_header"),
      Assets::translate(language, "id_really_delete_character_entry_text"),
      [removal = std::move(removal), toMainMenu] {
        if (removal) removal();
        toMainMenu();
      },
      toMainMenu, true);
}

}  // namespace velmar
