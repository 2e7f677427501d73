/*
 * Drives the options, resolution and key menus through a headless client game and checks what
 * their entries leave behind. A test shows a menu, runs an entry's action or sends raw input, lets
 * frames pass, then reads the settings, the key bindings, the recorded window sizes or the labels
 * of the screen now showing. Many actions replace the current menu with a new one, so the tests
 * fetch the screen and its entries again after each step. Key bindings and region routing are
 * static state, so the desktop fixture resets both before and after a test, while the mobile one
 * resets just the bindings.
 */
#include "ScreensTestSupport.h"

#include <filesystem>
#include <fstream>

#include "core/AudioManager.h"
#include "core/ConfigManager.h"
#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/core/DesktopFacilities.h"
#include "core/KeyBindings.h"
#include "framework/core/Keys.h"
#include "framework/core/Preferences.h"
#include "framework/scene/ImageButton.h"
#include "net/relay/RegionRouter.h"
#include "net/relay/RelayConfig.h"
#include "screens/KeyBindCaptureInput.h"
#include "screens/KeyBindCaptureOverlay.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionsMenus.h"
#include "screens/ResolutionMenuEntry.h"
#include "ui/MenuEntry.h"
#include "ui/MenuScreen.h"
#include "ui/SliderEntry.h"
#include "ui/ToggleMenuEntry.h"

namespace velmar::test {
namespace {

// Reaches into a menu's entries through the screen's own lists.
std::vector<std::string> labelsOf(const std::vector<std::shared_ptr<MenuEntry>>& entries) {
  std::vector<std::string> labels;
  for (const auto& entry : entries) labels.push_back(entry->getLabel());
  return labels;
}

// Stands in for the real window: a size request is noted in modes and reported as successful, but
// nothing is resized. A test that needs the window to follow has to call app->resize itself. The
// display is fixed at 1920 x 1080, which the recommended and full screen sizes are worked out
// from.
class RecordingDesktop : public fw::DesktopFacilities {
 public:
  void setWindowVisible(bool) override {}
  bool setWindowedMode(int width, int height) override {
    modes.emplace_back(width, height);
    return true;
  }
  void setWindowSizeLimits(int, int, int, int) override {}
  fw::DisplayMode getDisplayMode() const override { return display; }
  void showErrorDialog(const std::string&, const std::string&) override {}
  std::string osName() const override { return "test"; }
  fw::DisplayMode display{1920, 1080, 60};
  std::vector<std::pair<int, int>> modes;
};

class OptionsMenusTest : public ScreensTest {
 protected:
  // The base class has already built the game and app when this body runs. The empty relay list
  // and the unloaded bindings give each test the same start, whatever an earlier test in the
  // process left in the static classes.
  explicit OptionsMenusTest(int width = 1280, int height = 720) : ScreensTest(width, height) {
    app->setDesktop(&desktop);
    relays("");
    KeyBindings::unload();
  }
  ~OptionsMenusTest() override {
    // The app belongs to the base class and outlives the desktop member, so the pointer has to be
    // taken back before desktop is destroyed.
    app->setDesktop(nullptr);
    RegionRouter::configure(RelayConfig{});
    KeyBindings::unload();
  }
  // The file must be complete before configure runs. The stream is a temporary, so it is flushed
  // and closed at the end of its own statement.
  void relays(const std::string& list) {
    std::ofstream(app.internalRoot() / "relays.properties") << list;
    RegionRouter::configure(RelayConfig{});
  }
  // Settling runs 20 frames of 0.05 s, one second in all, so the slide-in is over before a test
  // looks at the menu. The returned raw pointer does not keep the menu alive once another screen
  // replaces it.
  MenuScreen* show(std::shared_ptr<MenuScreen> menu) {
    game.setScreen(menu);
    settle();
    return menu.get();
  }
  // Asks the game each time rather than remembering a menu, because actions swap the screen. Null
  // when the current screen is not a MenuScreen.
  MenuScreen* menu() { return current<MenuScreen>(); }
  // Runs an entry's action as its button would.
  static void use(const std::shared_ptr<MenuEntry>& entry) { entry->getAction()(); }
  // Matches on the start of the label, so "Region: " finds the entry whichever region it names.
  // The first match wins, and button, back and slider entries are not searched. A miss gives null,
  // which use would dereference.
  std::shared_ptr<MenuEntry> entryLabelled(const std::string& prefix) {
    for (const auto& entry : entriesOf(*menu())) {
      if (entry->getLabel().rfind(prefix, 0) == 0) return entry;
    }
    return nullptr;
  }
  static const std::vector<std::shared_ptr<MenuEntry>>& entriesOf(MenuScreen& screen) { return screen.getEntries(); }

  RecordingDesktop desktop;
};

TEST_F(OptionsMenusTest, TheDesktopOptionsHaveSevenEntriesInOrder) {
  show(OptionsMenus::createOptionsMenu(game));
  EXPECT_EQ(labelsOf(menu()->getEntries()),
            (std::vector<std::string>{"id_show_fps", "id_circular_bars", "id_quest_indicator", "id_show_creature_levels",
                                      "id_controls_keybinds", "Region: Auto", "Resolution"}));
  // Save is kept in the button list and the volume sliders in their own list, so neither counts
  // among the seven entries above.
  EXPECT_EQ(labelsOf(menu()->getButtonEntries()), (std::vector<std::string>{"id_save"}));
  ASSERT_TRUE(menu()->getBackEntry());
  EXPECT_EQ(menu()->getSliderEntries().size(), 2u);
}

TEST_F(OptionsMenusTest, TogglesStoreTheirSettingAtOnce) {
  show(OptionsMenus::createOptionsMenu(game));
  auto circle = std::dynamic_pointer_cast<ToggleMenuEntry>(entryLabelled("id_circular_bars"));
  ASSERT_TRUE(circle);
  // Comparing with the value read beforehand keeps the test independent of the default setting.
  const bool before = settings().isCircleBarsEnabled();
  circle->toggle();
  EXPECT_EQ(settings().isCircleBarsEnabled(), !before);
  EXPECT_NE(ConfigManager::buildDocument(settings()).find("<circleBarsEnabled>" + std::string(!before ? "true" : "false")),
            std::string::npos);
}

TEST_F(OptionsMenusTest, TheRegionCyclesThroughTheListAndAnUnknownOneGoesToTheFirst) {
  show(OptionsMenus::createOptionsMenu(game));
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // The entry is looked up anew on each pass because its label changes with the region. With an
    // empty relay list just two choices alternate: from Auto, three presses give Germany, Auto,
    // Germany.
    use(entryLabelled("Region: "));
    settle();
    seen.push_back(entryLabelled("Region: ")->getLabel());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Region: Germany", "Region: Auto", "Region: Germany"}));
  // A region that is not in the list has no successor, so cycling falls back to the first one,
  // DIRECT.
  settings().setProxyRegion(std::string("ATLANTIS"));
  OptionsMenus::cycleRegion(game);
  EXPECT_EQ(settings().getProxyRegion(), "DIRECT");

  relays("TOKYO=relay.tk\nSAOPAULO=relay.sp\n");
  settings().setProxyRegion(std::string("AUTO"));
  OptionsMenus::cycleRegion(game);
  // With two relays added, the step after AUTO is index 2 instead of a return to DIRECT. The at
  // call throws, and so fails the test, if the list did not grow past two.
  EXPECT_EQ(settings().getProxyRegion(), RegionRouter::getRegions().at(2));
}

TEST_F(OptionsMenusTest, ResolutionsPerPlatformAndTheDisplaysRecommendedSizes) {
  auto desktopPresets = OptionsMenus::platformPresets(false);
  auto mobilePresets = OptionsMenus::platformPresets(true);
  show(OptionsMenus::createResolutionMenu(game, desktopPresets));
  // The last two sizes come from the 1920 x 1080 display and are whole multiples of 64: 1728 is 27
  // x 64 and 960 is 15 x 64. Full Screen gives 1024 rather than 1080 below, since 16 x 64 is the
  // largest multiple that fits.
  EXPECT_EQ(labelsOf(menu()->getEntries()), (std::vector<std::string>{"640 x 360", "1368 x 818", "1468 x 918",
                                                                      "Recommended (1728 x 960)", "Full Screen"}));
  show(OptionsMenus::createResolutionMenu(game, mobilePresets));
  EXPECT_EQ(labelsOf(menu()->getEntries()).front(), "360 x 640");
  EXPECT_EQ(mobilePresets.front().getTileSize(), 32);

  // Forgets earlier requests so that the count of one below belongs to this choice alone. The
  // entry is taken from the menu built with the mobile presets, the one now showing.
  desktop.modes.clear();
  use(entryLabelled("Full Screen"));
  ASSERT_EQ(desktop.modes.size(), 1u);
  EXPECT_EQ(desktop.modes[0], std::make_pair(1920, 1024));
  EXPECT_EQ(settings().getWindowWidth(), 1920);
  EXPECT_EQ(settings().getWindowHeight(), 1024);
  EXPECT_NE(current<MenuScreen>(), nullptr) << "the options menu again";
}

TEST_F(OptionsMenusTest, AChangedTileSizeEmptiesTheDataFolderExceptTheKeptOnes) {
  const auto data = app.localRoot() / "VELMAR";
  for (const char* kept : {"map", "pack5", "pack2"}) std::filesystem::create_directories(data / kept);
  std::ofstream(data / "settings.xml") << "<settings/>";
  // A file inside pack2 means the folder can only go if it is removed with its contents.
  std::ofstream(data / "pack2" / "tiles.xml") << "<tiles/>";
  settings().setTileSize(64);
  int reloads = 0;
  // The check inside the step proves the order: the new tile size must already be in the settings
  // when the assets are loaded. The lambda refers to a local of this test, so it must not run
  // after the test body ends.
  game.steps().loadUiAssets = [&reloads](ClientSettings& s) {
    EXPECT_EQ(s.getTileSize(), 32) << "reloaded at the new tile size";
    ++reloads;
  };

  OptionsMenus::applyResolution(game, 1368, 818, 64);
  EXPECT_TRUE(std::filesystem::exists(data / "pack2")) << "the same tile size clears nothing";
  EXPECT_EQ(reloads, 0);

  OptionsMenus::applyResolution(game, 360, 640, 32);
  EXPECT_EQ(settings().getTileSize(), 32);
  EXPECT_EQ(reloads, 1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(data)) left.push_back(entry.path().filename().string());
  // A directory iterator has no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"map", "pack5", "settings.xml"}));
}

TEST_F(OptionsMenusTest, SlidersChangeTheVolumeAtOnceAndSaveOnRelease) {
  show(OptionsMenus::createOptionsMenu(game));
  const auto& sliders = menu()->getSliderEntries();
  ASSERT_EQ(sliders.size(), 2u);
  // Slider 0 drives the effects and slider 1 the music. Two different values would expose a
  // mix-up, and the audio managers are read as well as the settings to show that the change is
  // heard without a release.
  sliders[0]->getValueSetter()(0.25f);
  EXPECT_FLOAT_EQ(settings().getSfxVolume(), 0.25f);
  sliders[1]->getValueSetter()(0.5f);
  EXPECT_FLOAT_EQ(settings().getMusicVolume(), 0.5f);
  AudioManager::inspect([](SfxManager& sfx, MusicManager& music) {
    EXPECT_FLOAT_EQ(sfx.getMasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(music.getVolume(), 0.5f);
  });
  sliders[0]->getOnRelease()();
  // The closing tag is left out of the search, so further digits after 0.25 still match.
  EXPECT_NE(ConfigManager::buildDocument(settings()).find("<soundSfx>0.25"), std::string::npos);
}

TEST_F(OptionsMenusTest, TheOptionsSitCentredWhenTheWindowFollowsAResolutionLate) {
  // The window takes its new size a few frames after the choice, while the
  // reopened options still slide in.
  for (auto [width, height] : {std::pair{640, 360}, std::pair{1368, 818}, std::pair{1280, 720}}) {
    SCOPED_TRACE(width);
    OptionsMenus::applyResolution(game, width, height, 64);
    // Two frames are 0.1 s, so the resize lands in the middle of the slide. Settling first would
    // miss the case this test is for.
    frames(2);
    app->resize(width, height);
    settle();
    MenuScreen* options = menu();
    ASSERT_NE(options, nullptr);
    const fw::Viewport& view = options->getStage().getViewport();
    const fw::Container& panel = options->getContainer();
    // Compares the middle of the panel with the middle of the viewport on both axes, with half a
    // unit allowed for rounding.
    EXPECT_NEAR(panel.getX() + panel.getWidth() / 2, view.getWorldWidth() / 2, 0.5f);
    EXPECT_NEAR(panel.getY() + panel.getHeight() / 2, view.getWorldHeight() / 2, 0.5f);
  }
}

TEST_F(OptionsMenusTest, TheKeyMenuListsEveryActionWithItsKeyAndResetRestoresThem) {
  show(OptionsMenus::createKeyBindMenu(game));
  auto labels = labelsOf(menu()->getEntries());
  // One entry per action plus the reset entry at the end, which is cut off again before the labels
  // are compared.
  ASSERT_EQ(labels.size(), KeyAction::kCount + 1);
  EXPECT_EQ(labels.front(), "id_action_chat: [Enter]");
  EXPECT_EQ(labels.back(), "id_reset_defaults");
  const std::vector<std::string> defaults(labels.begin(), labels.end() - 1);

  KeyBindings::setKey(KeyAction::CHAT, fw::Keys::T);
  KeyBindings::setKey(KeyAction::USE_INV_9, fw::Keys::Q);
  // setKey changes the bindings behind the menu's back, so a new menu is needed to show them.
  show(OptionsMenus::createKeyBindMenu(game));
  EXPECT_NE(labelsOf(menu()->getEntries()).front(), defaults.front());
  use(menu()->getEntries().back());
  settle();
  auto after = labelsOf(menu()->getEntries());
  after.pop_back();
  EXPECT_EQ(after, defaults);
}

TEST_F(OptionsMenusTest, ACapturedKeyIsStoredAndTheMenuShowsItEscapeKeepsTheOldOne) {
  show(OptionsMenus::createKeyBindMenu(game));
  use(menu()->getEntries().front());
  ASSERT_NE(findNamed(menu()->getStage(), "keyCapture"), nullptr);
  EXPECT_TRUE(key(46));
  settle();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), 46);
  // The default of -1 tells a key that was never stored from one that was.
  EXPECT_EQ(app->getPreferences(KeyBindings::kPreferencesName).getInteger("CHAT", -1), 46);
  EXPECT_EQ(labelsOf(menu()->getEntries()).front(), "id_action_chat: [" + fw::Keys::toString(46) + "]");
  EXPECT_EQ(app->getInput().getInputProcessor(), &menu()->getStage()) << "the new menu's stage has the input";

  use(menu()->getEntries().front());
  EXPECT_TRUE(key(fw::Keys::ESCAPE));
  settle();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), 46);
  EXPECT_EQ(findNamed(menu()->getStage(), "keyCapture"), nullptr);
}

TEST_F(OptionsMenusTest, TakingAKeyAnotherActionHasBindsBothAndSaysSo) {
  show(OptionsMenus::createKeyBindMenu(game));
  // The menu lists actions in ordinal order, so an ordinal serves directly as an index into its
  // entries. USE_SKILL_1 is on Q by default, which is what makes the clash below.
  const size_t characterInfo = KeyAction(KeyAction::OPEN_CHARACTER_INFO).ordinal();
  const size_t skillAttack = KeyAction(KeyAction::USE_SKILL_1).ordinal();
  use(menu()->getEntries()[characterInfo]);
  key(fw::Keys::Q);
  settle();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::OPEN_CHARACTER_INFO), fw::Keys::Q);
  EXPECT_EQ(KeyBindings::getKey(KeyAction::USE_SKILL_1), fw::Keys::Q) << "the old binding stays";
  const std::string q = fw::Keys::toString(fw::Keys::Q);
  EXPECT_EQ(popupText(), q + " is also bound to id_action_use_skill_1. Pressing it triggers both.");
  const auto labels = labelsOf(menu()->getEntries());
  EXPECT_EQ(labels[characterInfo], "id_action_open_character_info: [" + q + "] (also id_action_use_skill_1)");
  EXPECT_EQ(labels[skillAttack], "id_action_use_skill_1: [" + q + "] (also id_action_open_character_info)");
  // The popup is static and stays until removed, so without this the later check for an empty
  // popup text would read the old message.
  dropPopup();

  // Moving the attack off Q leaves Character Info alone on it, silently.
  use(menu()->getEntries()[skillAttack]);
  key(fw::Keys::F);
  settle();
  EXPECT_EQ(popupText(), "");
  EXPECT_EQ(labelsOf(menu()->getEntries())[characterInfo], "id_action_open_character_info: [" + q + "]");

  // Escape over a shared key tells nothing again.
  KeyBindings::setKey(KeyAction::OPEN_QUESTS, fw::Keys::Q);
  show(OptionsMenus::createKeyBindMenu(game));
  use(menu()->getEntries()[characterInfo]);
  key(fw::Keys::ESCAPE);
  settle();
  EXPECT_EQ(popupText(), "");
  EXPECT_EQ(labelsOf(menu()->getEntries())[characterInfo],
            "id_action_open_character_info: [" + q + "] (also id_action_open_quests)");
}

TEST_F(OptionsMenusTest, ADesktopTapIsSwallowedAndTheNextKeyStillBinds) {
  show(OptionsMenus::createKeyBindMenu(game));
  // Kept for comparison: the same address afterwards shows that the tap neither closed the capture
  // nor rebuilt the menu. On mobile the same tap cancels.
  MenuScreen* before = menu();
  use(menu()->getEntries()[1]);
  app->getInput().touchDown(10, 10, 0, 0);
  app->getInput().touchUp(10, 10, 0, 0);
  frames(2);
  EXPECT_EQ(menu(), before);
  EXPECT_NE(findNamed(menu()->getStage(), "keyCapture"), nullptr);
  key(fw::Keys::F);
  settle();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::USE_SKILL_1), fw::Keys::F);
}

TEST_F(OptionsMenusTest, ARebindOffAMenuScreenDoesNothing) {
  auto mainMenu = MainMenuScreen::create(game);
  game.setScreen(mainMenu);
  OptionsMenus::startKeyRebind(game, KeyAction::CHAT);
  // The input processor is still the main menu's own stage, so no capture took the input over.
  EXPECT_EQ(app->getInput().getInputProcessor(), &mainMenu->getStage());
}

TEST_F(OptionsMenusTest, TheMainMenusSettingsButtonOpensTheOptions) {
  auto mainMenu = MainMenuScreen::create(game);
  game.setScreen(mainMenu);
  settle();
  tap(mainMenu->getSettingsButton());
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(labelsOf(menu()->getEntries()).back(), "Resolution");
}

class MobileOptionsMenusTest : public ScreensTest {
 protected:
  // The platform is set before any menu is built, since the entries depend on it. No desktop is
  // attached here.
  MobileOptionsMenusTest() : ScreensTest(720, 1280) {
    app->setType(fw::ApplicationType::iOS);
    KeyBindings::unload();
  }
  ~MobileOptionsMenusTest() override { KeyBindings::unload(); }
};

TEST_F(MobileOptionsMenusTest, TenEntriesAndATapCancelsTheCapture) {
  auto options = OptionsMenus::createOptionsMenu(game);
  game.setScreen(options);
  settle();
  EXPECT_EQ(labelsOf(options->getEntries()).size(), 10u);
  EXPECT_EQ(options->getEntries()[5]->getLabel(), "HUD on Right (Landscape)");

  auto keys = OptionsMenus::createKeyBindMenu(game);
  game.setScreen(keys);
  settle();
  keys->getEntries().front()->getAction()();
  const int before = KeyBindings::getKey(KeyAction::CHAT);
  app->getInput().touchDown(10, 10, 0, 0);
  app->getInput().touchUp(10, 10, 0, 0);
  settle();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), before);
  auto* rebuilt = current<MenuScreen>();
  ASSERT_NE(rebuilt, nullptr);
  // The keys pointer still holds the old menu, so the new one cannot reuse its address and the
  // comparison is sound.
  EXPECT_NE(rebuilt, keys.get()) << "the completion showed a new key menu";
  EXPECT_EQ(app->getInput().getInputProcessor(), &rebuilt->getStage());
}

}  // namespace
}  // namespace velmar::test
