/*
 * Builds the options, key-binding and resolution menus and the delete confirmation, and carries
 * out what their entries do. newMenu() makes each menu from a main and a bottom list of entries,
 * whose callbacks change ClientSettings or KeyBindings or show another screen. Labels are composed
 * while a menu is built, so a new key or region is displayed by building the menu again and
 * showing it in place of the old one. The callbacks keep plain pointers or references to the host,
 * which must therefore outlive the menus.
 */
#include "screens/OptionsMenus.h"

#include <cctype>

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/KeyBindings.h"
#include "framework/core/Application.h"
#include "framework/graphics/AssetManager.h"
#include "framework/core/DesktopFacilities.h"
#include "framework/graphics/Align.h"
#include "framework/scene/InputEvent.h"
#include "net/relay/RegionRouter.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/KeyBindCaptureOverlay.h"
#include "screens/MainMenuScreen.h"
#include "screens/ResolutionMenuEntry.h"
#include "ui/MenuEntry.h"
#include "ui/MenuScreen.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/SliderEntry.h"
#include "ui/ToggleMenuEntry.h"

namespace velmar {

namespace {

constexpr int kViewMarginTiles = 3;
// Serves both computed window sizes in the resolution menu: it goes into their calculation and is
// then applied as the tile size.
constexpr int kRecommendedTileSize = 64;
constexpr float kWideAspect = 16.0f / 9.0f;

std::string translated(FrontEndHost& host, const std::string& key) {
  return Assets::translate(host.getSettings().getLanguage(), key);
}

// Queues the task instead of running it in the caller. Without a current application the task is
// dropped.
void postToRenderThread(std::function<void()> task) {
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable(std::move(task));
}

bool isMobile() { return fw::Application::hasCurrent() && fw::Application::current().isMobile(); }

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, and a plain char may be negative.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Fractions are cut off, not rounded: 1151.9 by 647.9 reads "1151 x 647". createResolutionMenu()
// casts the same way, so the label matches the size that gets applied.
std::string sizeText(const fw::Vector2& size) {
  return std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y));
}

}  // namespace

std::shared_ptr<MenuScreen> OptionsMenus::newMenu(FrontEndHost& host, std::string title, std::string subtitle,
                                                  std::vector<std::shared_ptr<MenuEntry>> entries,
                                                  std::vector<std::shared_ptr<MenuEntry>> bottom, int alignment) {
  return std::make_shared<MenuScreen>(host.getSettings(), std::move(title), std::move(subtitle), std::move(entries),
                                      std::move(bottom), alignment, host.newScreenBatch());
}

void OptionsMenus::showOptions(FrontEndHost& host) { host.showScreen(createOptionsMenu(host)); }

// Each preset pairs a window size with a tile size. The two mobile ones span the same number of
// tiles: 360 / 32 and 720 / 64 both give 11.25 across, 640 / 32 and 1280 / 64 both give 20 down.
// The desktop ones share tile size 64, so a larger window spans more tiles, and moving from one to
// another does not make applyResolution() reload assets.
std::vector<ResolutionPreset> OptionsMenus::platformPresets(bool mobile) {
  if (mobile) return {ResolutionPreset({360, 640}, 32), ResolutionPreset({720, 1280}, 64)};
  return {ResolutionPreset({640, 360}, 64), ResolutionPreset({1368, 818}, 64), ResolutionPreset({1468, 918}, 64)};
}

std::shared_ptr<MenuScreen> OptionsMenus::createOptionsMenu(FrontEndHost& host) {
  ClientSettings& settings = host.getSettings();
  // The callbacks copy these pointers and run long after this function has returned, so both the
  // host and its settings must still exist then.
  ClientSettings* s = &settings;
  FrontEndHost* h = &host;
  auto save = [s] { ConfigManager::save(*s); };
  std::vector<std::shared_ptr<MenuEntry>> entries;
  entries.push_back(std::make_shared<ToggleMenuEntry>(translated(host, "id_show_fps"), settings.isShowFps(),
                                                      [s](bool on) { s->setShowFps(on); }));
  entries.push_back(std::make_shared<ToggleMenuEntry>(translated(host, "id_circular_bars"),
                                                      settings.isCircleBarsEnabled(), [s, save](bool on) {
                                                        s->setCircleBarsEnabled(on);
                                                        save();
                                                      }));
  entries.push_back(std::make_shared<ToggleMenuEntry>(translated(host, "id_quest_indicator"),
                                                      settings.isQuestIndicatorEnabled(), [s, save](bool on) {
                                                        s->setQuestIndicatorEnabled(on);
                                                        save();
                                                      }));
  entries.push_back(std::make_shared<ToggleMenuEntry>(translated(host, "id_show_creature_levels"),
                                                      settings.isShowCreatureLevels(), [s, save](bool on) {
                                                        s->setShowCreatureLevels(on);
                                                        save();
                                                      }));
  const bool mobile = isMobile();
  if (mobile) {
    entries.push_back(std::make_shared<ToggleMenuEntry>(translated(host, "id_landscape_mode"),
                                                        settings.isLandscapeMode(), [s, h](bool on) {
                                                          s->setLandscapeMode(on);
                                                          h->runPendingTask();
                                                        }));
    entries.push_back(std::make_shared<ToggleMenuEntry>("HUD on Right (Landscape)", settings.isLandscapeHudMirrored(),
                                                        [s, h, save](bool on) {
                                                          s->setLandscapeHudMirrored(on);
                                                          save();
                                                          // Posted, so that the toggle's own callback is not
                                                          // interrupted by a new layout of the screen it sits
                                                          // on. The task looks up the current screen only when
                                                          // it runs.
                                                          postToRenderThread([h] { relayoutCurrentScreen(*h); });
                                                        }));
    entries.push_back(std::make_shared<ToggleMenuEntry>("Joystick Outside HUD (Landscape)",
                                                        settings.isJoystickOutsideHud(), [s, h, save](bool on) {
                                                          s->setJoystickOutsideHud(on);
                                                          save();
                                                          postToRenderThread([h] { relayoutCurrentScreen(*h); });
                                                        }));
  }
  entries.push_back(std::make_shared<MenuEntry>(translated(host, "id_controls_keybinds"),
                                                [h] { h->showScreen(createKeyBindMenu(*h)); }));
  // The region name is fixed in the label here; cycleRegion() shows a new options menu so that the
  // next name appears.
  entries.push_back(std::make_shared<MenuEntry>("Region: " + RegionRouter::getDisplayName(settings.getProxyRegion()),
                                                [h] { cycleRegion(*h); }));
  entries.push_back(std::make_shared<ResolutionMenuEntry>(host, platformPresets(mobile)));

  std::vector<std::shared_ptr<MenuEntry>> bottom;
  // Going back undoes nothing: the entries above have already written their changes to the shared
  // settings.
  bottom.push_back(std::make_shared<MenuEntry>(translated(host, "id_back"),
                                               [h] { h->showScreen(MainMenuScreen::create(*h)); }));
  // The first callback reads the volume, the second stores it and also passes it to AudioManager,
  // and the last writes the settings to the configuration. Storing alone would leave AudioManager
  // at the old volume. The ambient slider below is wired the same way.
  bottom.push_back(std::make_shared<SliderEntry>(
      translated(host, "id_sound_effect_volume"), 0.0f, 1.0f, 0.01f, [s] { return std::optional<float>(s->getSfxVolume()); },
      [s](float value) {
        s->setSfxVolume(value);
        AudioManager::setSfxVolume(value);
      },
      save));
  bottom.push_back(std::make_shared<SliderEntry>(
      translated(host, "id_ambient_volume"), 0.0f, 1.0f, 0.01f, [s] { return std::optional<float>(s->getMusicVolume()); },
      [s](float value) {
        s->setMusicVolume(value);
        AudioManager::setMusicVolume(value);
      },
      save));
  bottom.push_back(std::make_shared<MenuEntry>(translated(host, "id_save"), [h, save] {
    save();
    h->showScreen(MainMenuScreen::create(*h));
  }));
  return newMenu(host, translated(host, "id_options"), "", std::move(entries), std::move(bottom), fw::Align::left);
}

// The translation key is put together from the action's name: ABC_DEF would look up
// "id_action_abc_def". A new action therefore needs a text under its lower-case name.
std::string OptionsMenus::actionName(FrontEndHost& host, KeyAction action) {
  return translated(host, "id_action_" + lower(action.name()));
}

// Joins the translated names with commas, as in "A, B". An empty result means that the action has
// its key to itself, which both callers test for.
std::string OptionsMenus::namesOfOthersOnKey(FrontEndHost& host, KeyAction action) {
  std::string names;
  for (KeyAction other : KeyBindings::othersOnKey(action)) {
    if (!names.empty()) names += ", ";
    names += actionName(host, other);
  }
  return names;
}

// An action A on key K reads "A: [K]", or "A: [K] (also B)" when B is on that key too.
std::string OptionsMenus::keyBindLabel(FrontEndHost& host, KeyAction action) {
  std::string label = actionName(host, action) + ": [" + KeyBindings::getKeyName(action) + "]";
  // A shared key triggers every action on it; the list must not hide that.
  const std::string others = namesOfOthersOnKey(host, action);
  if (!others.empty()) label += " (also " + others + ")";
  return label;
}

std::string OptionsMenus::sharedKeyNotice(FrontEndHost& host, KeyAction action) {
  const std::string others = namesOfOthersOnKey(host, action);
  if (others.empty()) return {};
  // The count leaves out the action itself. One other makes two actions on the key, hence "both";
  // two others make three, hence "all of them".
  const bool several = KeyBindings::othersOnKey(action).size() > 1;
  return KeyBindings::getKeyName(action) + " is also bound to " + others + ". Pressing it triggers " +
         (several ? "all of them." : "both.");
}

// Lists every action with its present key. Labels do not follow later changes, so both a finished
// rebind and a reset to the defaults show a newly built menu.
std::shared_ptr<MenuScreen> OptionsMenus::createKeyBindMenu(FrontEndHost& host) {
  FrontEndHost* h = &host;
  std::vector<std::shared_ptr<MenuEntry>> entries;
  for (KeyAction action : KeyAction::values()) {
    entries.push_back(std::make_shared<MenuEntry>(keyBindLabel(host, action), [h, action] { startKeyRebind(*h, action); }));
  }
  entries.push_back(std::make_shared<MenuEntry>(translated(host, "id_reset_defaults"), [h] {
    KeyBindings::resetDefaults();
    h->showScreen(createKeyBindMenu(*h));
  }));
  std::vector<std::shared_ptr<MenuEntry>> bottom;
  bottom.push_back(std::make_shared<MenuEntry>(translated(host, "id_back"), [h] { showOptions(*h); }));
  return newMenu(host, translated(host, "id_controls_keybinds"), "Select action to rebind", std::move(entries),
                 std::move(bottom), fw::Align::left);
}

std::shared_ptr<MenuScreen> OptionsMenus::createResolutionMenu(FrontEndHost& host,
                                                               const std::vector<ResolutionPreset>& presets) {
  FrontEndHost* h = &host;
  std::vector<std::shared_ptr<MenuEntry>> entries;
  for (const ResolutionPreset& preset : presets) {
    // Copied out as plain numbers, because the presets may be gone by the time the entry is
    // pressed.
    const int width = static_cast<int>(preset.getWindowSize().x);
    const int height = static_cast<int>(preset.getWindowSize().y);
    const int tile = preset.getTileSize();
    entries.push_back(std::make_shared<MenuEntry>(sizeText(preset.getWindowSize()),
                                                  [h, width, height, tile] { applyResolution(*h, width, height, tile); }));
  }
  // The two sizes are worked out afresh whenever the menu is built and differ only in the second
  // argument. "Full Screen" goes through applyResolution() like the other entries, so it too sets
  // a window size rather than switching the display mode.
  const fw::Vector2 recommended = ClientUtils::recommendedWindowSize(kRecommendedTileSize, 0.9f, kWideAspect);
  const fw::Vector2 full = ClientUtils::recommendedWindowSize(kRecommendedTileSize, 1.0f, kWideAspect);
  // Both pairs must have the same type for the list to compile. The first label is a std::string
  // through concatenation; the second needs the explicit conversion, or it would be deduced as
  // const char*.
  for (const auto& [label, size] : {std::pair{"Recommended (" + sizeText(recommended) + ")", recommended},
                                    std::pair{std::string("Full Screen"), full}}) {
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    entries.push_back(std::make_shared<MenuEntry>(
        label, [h, width, height] { applyResolution(*h, width, height, kRecommendedTileSize); }));
  }
  std::vector<std::shared_ptr<MenuEntry>> bottom;
  bottom.push_back(std::make_shared<MenuEntry>(translated(host, "id_back"), [h] { showOptions(*h); }));
  return newMenu(host, "Resolution", "Choose:", std::move(entries), std::move(bottom), fw::Align::center);
}

void OptionsMenus::applyResolution(FrontEndHost& host, int width, int height, int tileSize) {
  ClientSettings& settings = host.getSettings();
  // Read before setTileSize() overwrites it, since the comparison further down decides whether the
  // assets are reloaded.
  const int oldTileSize = settings.getTileSize();
  if (fw::Application::hasCurrent()) {
    // Where the window cannot change (a phone), the sizes are still kept.
    if (fw::DesktopFacilities* desktop = fw::Application::current().desktop()) desktop->setWindowedMode(width, height);
  }
  ClientUtils::applyWindowLimits(width, height);
  settings.setWindowWidth(width);
  settings.setWindowHeight(height);
  settings.setTileSize(tileSize);
  settings.computeViewSize(width, height, kViewMarginTiles);
  ConfigManager::save(settings);
  // Loaded assets are dropped only when the tile size changes: going from 32 to 64 clears them,
  // going from 64 to 64 leaves them alone. The UI assets are reloaded after the clearing and
  // before showOptions() builds the next menu, which needs them.
  if (tileSize != oldTileSize) {
    Assets::clearDownloadedData();
    if (auto manager = Assets::getAssetManager()) manager->clear();
    host.reloadUiAssets();
  }
  showOptions(host);
}

void OptionsMenus::startKeyRebind(FrontEndHost& host, KeyAction action) {
  // The capture overlay is placed on a menu's stage, so nothing happens when the current screen is
  // of another kind or there is none.
  auto* menu = dynamic_cast<MenuScreen*>(host.currentScreen());
  if (menu == nullptr) return;
  FrontEndHost* h = &host;
  // Remembered so that the callback can tell a new key from an unchanged one, which needs no
  // notice.
  const int before = KeyBindings::getKey(action);
  KeyBindCaptureOverlay::open(menu->getStage(), action, [h, action, before] {
    // The menu is built after the capture, so its labels carry the new key. It is also shown
    // before any notice, which has to go on the stage of this menu and not on that of the one it
    // replaces.
    auto keys = createKeyBindMenu(*h);
    h->showScreen(keys);
    // Taking a key another action has is allowed; the player hears of it.
    if (KeyBindings::getKey(action) == before) return;
    const std::string notice = sharedKeyNotice(*h, action);
    if (!notice.empty()) PopupMessageOverlay::show(keys->getStage(), notice);
  });
}

void OptionsMenus::cycleRegion(FrontEndHost& host) {
  ClientSettings& settings = host.getSettings();
  const std::vector<std::string> regions = RegionRouter::getRegions();
  if (!regions.empty()) {
    const std::string current = settings.getProxyRegion();
    // Stays 0 when the current region is not in the list, so the first region is chosen. Otherwise
    // the choice moves on by one and wraps: with three regions, index 2 gives (2 + 1) % 3 = 0. An
    // empty list leaves the setting as it is.
    size_t next = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
      if (regions[i] == current) {
        next = (i + 1) % regions.size();
        break;
      }
    }
    settings.setProxyRegion(regions[next]);
  }
  showOptions(host);
}

// Passes the unchanged application size to resize(), which makes the screen lay itself out again
// under the new settings. Without a screen or an application it does nothing.
void OptionsMenus::relayoutCurrentScreen(FrontEndHost& host) {
  fw::Screen* screen = host.currentScreen();
  if (screen == nullptr || !fw::Application::hasCurrent()) return;
  screen->resize(fw::Application::current().getWidth(), fw::Application::current().getHeight());
}

// Events that are not input events fail the cast and give false, so listeners can pass in whatever
// they receive.
bool OptionsMenus::isTouchDown(const fw::Event& event) {
  const auto* input = dynamic_cast<const fw::InputEvent*>(&event);
  return input != nullptr && input->getType() == fw::InputEvent::Type::touchDown;
}

// Confirming runs the removal first and creates the main menu afterwards, so that the menu is
// built from what the removal leaves behind. The other callback goes straight to the main menu. An
// empty removal is skipped.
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
