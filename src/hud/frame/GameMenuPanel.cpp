/*
 * Fills a menu builder with rows and their callbacks and hands the result to GameMenuOverlay, for
 * the game menu and for the settings panel. Three menu rows send a choice to the server, while
 * options and logout call back into GameUI. The callbacks hold this panel or the settings by
 * reference, so both must live as long as the overlay can run them.
 */
#include "hud/frame/GameMenuPanel.h"

#include <cmath>
#include <string>

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

namespace {

// The English text stands in only when the lookup gives nothing at all.
std::string labelFor(const std::string& language, const std::string& key, const char* english) {
  std::string text = Assets::translate(language, key);
  return text.empty() ? english : text;
}

}  // namespace

GameMenuPanel::GameMenuPanel(GameUI& hud, fw::Stage& stage, ClientSettings& settings)
    : hud_(hud), stage_(stage), settings_(settings) {}

// The client is asked for at each click, not stored; without one the choice is dropped.
void GameMenuPanel::sendChoice(int choice) {
  if (GameClient* client = hud_.gameClient()) client->sendMenuFooterChoice(0, choice);
}

void GameMenuPanel::openGameMenu() {
  const std::string language = settings_.getLanguage();
  GameMenuBuilder b = GameMenuOverlay::newBuilder(&settings_);
  b.setTitle(Assets::translate(language, "id_showmenu_tooltip"));
  b.setRowActionsForAllRows(true);
  b.addIconRow(kPremium, 0, Assets::translate(language, "id_premium"), kIconType, 617, [this] { sendChoice(13); });
  b.addIconRow(kCharacterInfo, 0, Assets::translate(language, "id_characterinfo"), kIconType, 528,
               [this] { sendChoice(14); });
  b.addIconRow(kSupport, 0, Assets::translate(language, "id_support"), kIconType, 616, [this] { sendChoice(15); });
  // Options and logout use the keep-open rows because their actions show the next panel through
  // the same overlay.
  b.addIconRowKeepOpen(kOptions, 0, Assets::translate(language, "id_options"), kIconType, 606,
                       [this] { hud_.openSettingsPanel(); });
  b.addIconRowKeepOpen(kLogout, 0, Assets::translate(language, "id_logout"), kIconType, 618,
                       [this] { hud_.showLogoutConfirm(); });
  GameMenuOverlay::show(stage_, b.build());
}

void GameMenuPanel::openSettingsPanel() {
  const std::string language = settings_.getLanguage();
  ClientSettings& s = settings_;
  GameMenuBuilder b = GameMenuOverlay::newBuilder(&settings_);
  b.setTitle(Assets::translate(language, "id_options"));
  b.setRowActionsForAllRows(true);
  // The switch starts at the value read now; a change is written to the settings and saved at
  // once.
  b.addToggleRow(kShowFps, labelFor(language, "id_show_fps", "Show FPS"), s.isShowFps(), [&s](bool on) {
    s.setShowFps(on);
    ConfigManager::save(s);
  });
  b.addToggleRow(kCreatureLevels, labelFor(language, "id_show_creature_levels", "Show Creature Levels"),
                 s.isShowCreatureLevels(), [&s](bool on) {
                   s.setShowCreatureLevels(on);
                   ConfigManager::save(s);
                 });
  b.addToggleRow(kCircleBars, labelFor(language, "id_circular_bars", "Circular HP/MP Bar"), s.isCircleBarsEnabled(),
                 [&s](bool on) {
                   s.setCircleBarsEnabled(on);
                   ConfigManager::save(s);
                 });
  // This row goes through the HUD because the bar texts must be shown again besides storing and
  // saving the setting.
  b.addToggleRow(kHpMpPercent, "Show HP/MP as %", s.isHpMpShownAsPercent(),
                 [this](bool on) { hud_.applyHpMpPercent(on); });
  // A volume is heard at every step of the thumb and saved when it is let go.
  auto addVolumeRow = [&](int id, const char* key, const char* english, float (ClientSettings::*get)() const,
                          void (ClientSettings::*set)(float), void (*apply)(float)) {
    // The member pointers and the apply function are captured by value, since the callbacks run
    // after this method has returned.
    b.addSliderRow(
        id, labelFor(language, key, english), 0, 1, 0.05f, [&s, get] { return (s.*get)(); },
        [&s, set, apply](float value) {
          (s.*set)(value);
          apply(value);
        },
        [&s] { ConfigManager::save(s); });
  };
  addVolumeRow(kSfxVolume, "id_sound_effect_volume", "SFX Volume", &ClientSettings::getSfxVolume,
               &ClientSettings::setSfxVolume, &AudioManager::setSfxVolume);
  addVolumeRow(kMusicVolume, "id_ambient_volume", "Music Volume", &ClientSettings::getMusicVolume,
               &ClientSettings::setMusicVolume, &AudioManager::setMusicVolume);
  if (fw::Application::hasCurrent() && fw::Application::current().isMobile()) {
    // The slider works in factors and the setting in percent: 1.5 is stored as 150. Rounding keeps
    // a float just under a whole percent from being cut down. Letting go saves and resizes the
    // screen, while dragging changes only the setting.
    b.addSliderRow(
        kCameraZoom, "Camera Zoom", 1, 2, 0.5f,
        [&s] { return static_cast<float>(s.getMobileZoomPercent()) / 100.0f; },
        [&s](float value) { s.setMobileZoomPercent(static_cast<int>(std::lround(value * 100))); },
        [this] { hud_.saveSettingsAndResize(); });
  }
  GameMenuOverlay::show(stage_, b.build());
}

}  // namespace velmar
