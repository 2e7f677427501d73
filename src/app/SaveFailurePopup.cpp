/*
 * Turns a failed save of settings or key bindings into a popup. install has the notice watch both
 * stores; the notice's callback may come from the saving thread, so it posts a task, and the task
 * translates the text and puts it on the current stage.
 */
#include "app/SaveFailurePopup.h"

#include "app/ClientGame.h"
#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "core/KeyBindings.h"
#include "core/SaveFailureNotice.h"
#include "core/StorageFailureText.h"
#include "framework/core/Application.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/StageScreen.h"

namespace velmar {

SaveFailurePopup::SaveFailurePopup(ClientGame& game) : game_(game) {
  notice_ = std::make_shared<SaveFailureNotice>([this](const std::string& key, const std::filesystem::path& folder) {
    if (!fw::Application::hasCurrent()) return;
    // A task that runs after the game went shows nothing.
    std::weak_ptr<SaveFailureNotice> alive = notice_;
    fw::Application::current().postRunnable([this, alive, key, folder] {
      if (alive.lock()) show(key, folder);
    });
  });
}

SaveFailurePopup::~SaveFailurePopup() = default;

void SaveFailurePopup::install() {
  if (!fw::Application::hasCurrent()) return;
  fw::Application& app = fw::Application::current();
  notice_->watch(app.getPreferences(ConfigManager::kPreferencesName));
  notice_->watch(app.getPreferences(KeyBindings::kPreferencesName));
}

void SaveFailurePopup::show(const std::string& key, const std::filesystem::path& folder) {
  // With no screen, or one that is not a StageScreen, the cast gives null and the notice is
  // dropped, not kept for later.
  auto* screen = dynamic_cast<StageScreen*>(game_.getScreen());
  if (screen == nullptr) return;
  const std::string text = StorageFailureText::fill(Assets::translate(game_.getSettings().getLanguage(), key), folder);
  PopupMessageOverlay::show(screen->getStage(), text);
}

}  // namespace velmar
