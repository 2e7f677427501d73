/*
 * Checks the in-game menus, the buttons and the text box of the HUD, from their layout to what
 * they send, store or play. The menu tests open a menu through the HUD, read its rows from
 * GameMenuOverlay::currentSpec and call the row callbacks directly, while the button tests tap
 * widgets on the stage. Results are read from the wire, the stored settings, the audio manager or
 * the widgets. The overlay and the audio manager are static and outlive a test, so the tests that
 * use them clean up at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "SlotWire.h"
#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "core/ConfigManager.h"
#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/core/Preferences.h"
#include "framework/core/TextUtil.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/frame/TopButtons.h"
#include "hud/map/MinimapPanel.h"
#include "hud/status/PlayerStatusPanel.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

// Derived fixtures pick another platform or stage size through the constructor. The tile size of
// 64 is set before the HUD exists, and the expected bounds depend on it.
class GameMenus : public ::testing::Test {
 protected:
  explicit GameMenus(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1468, int height = 918)
      : fixture(type, width, height) {
    fixture.settings.setTileSize(64);
  }
  // Tests call this repeatedly and keep references to widgets in between, so they rely on getting
  // the same HUD back.
  GameUI& hud() { return fixture.makeHud(); }
  // Dereferences the overlay's current menu, so a menu must have been opened first.
  const GameMenuSpec& shown() const { return *GameMenuOverlay::currentSpec; }
  // Keeps the display order, so comparing the ids also checks the order of the rows.
  std::vector<int> rowIds() const {
    std::vector<int> ids;
    for (const auto& row : shown().rows) ids.push_back(row.id);
    return ids;
  }
  const MenuItemSpec& row(int id) const {
    for (const auto& r : shown().rows) {
      if (r.id == id) return r;
    }
    // An unknown id throws, which fails the test at once instead of returning a reference to
    // nothing.
    throw std::runtime_error("no row " + std::to_string(id));
  }
  // The raw stored text; comparing it before and after an action shows whether a save took place.
  std::string storedSettings() {
    return fixture.app->getPreferences(ConfigManager::kPreferencesName).getString(ConfigManager::kSettingsKey);
  }
  HudFixture fixture;
};

TEST_F(GameMenus, TheGameMenuRowsAndWhatTheySend) {
  SlotWire wire(fixture);
  ASSERT_TRUE(wire.ready());
  struct Row {
    int id;
    const char* key;
    int icon;
    bool closes;
  };
  // Options and logout don't close on selection, because they open a menu of their own.
  const Row rows[] = {{1, "id_premium", 617, true},
                      {2, "id_characterinfo", 528, true},
                      {3, "id_support", 616, true},
                      {4, "id_options", 606, false},
                      {5, "id_logout", 618, false}};
  hud().openGameMenu();
  ASSERT_NE(GameMenuOverlay::currentSpec, nullptr);
  EXPECT_EQ(shown().title, Assets::translate("en", "id_showmenu_tooltip"));
  EXPECT_TRUE(shown().showAllSelectedFooters);
  ASSERT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    const MenuItemSpec& spec = row(r.id);
    EXPECT_EQ(spec.text1, Assets::translate("en", r.key));
    EXPECT_EQ(spec.iconType, 4);
    EXPECT_EQ(spec.iconId, r.icon);
    EXPECT_EQ(spec.closeOnSelect, r.closes);
    EXPECT_EQ(spec.kind, 0);
  }

  // Clicked as the overlay clicks them: one choice each, and the menu goes.
  const std::pair<int, int> sends[] = {{1, 13}, {2, 14}, {3, 15}};
  // The choice is the seventh byte of the ten-byte payload: row 1 sends 13, row 2 sends 14 and row
  // 3 sends 15.
  for (auto [rowId, choice] : sends) {
    SCOPED_TRACE(rowId);
    hud().openGameMenu();
    GameMenuOverlay::onRowClicked(row(rowId));
    fixture.act(0.5f);
    EXPECT_FALSE(GameMenuOverlay::isShowing());
    // Expecting exactly one payload in each pass relies on sent() handing over just what came
    // since the last call.
    EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, static_cast<uint8_t>(choice), 0, 0, 0}}));
  }

  // Options and logout send nothing; their own menus take the game menu's place.
  const std::pair<int, const char*> replaces[] = {{4, "id_options"}, {5, "id_sure_header"}};
  for (auto [rowId, title] : replaces) {
    SCOPED_TRACE(rowId);
    hud().openGameMenu();
    GameMenuOverlay::onRowClicked(row(rowId));
    fixture.act(0.5f);
    ASSERT_TRUE(GameMenuOverlay::isShowing());
    // The title tells the new menu from the old one; isShowing alone would also hold if the game
    // menu had stayed.
    EXPECT_EQ(shown().title, Assets::translate("en", title));
    EXPECT_EQ(wire.sent(), Payloads{});
  }
  // The overlay is static, so an open menu would carry over into the next test.
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, TopButtonsAndTheTextBoxSendTheirChoices) {
  SlotWire wire(fixture);
  ASSERT_TRUE(wire.ready());
  hud();
  fixture.stage().draw();
  fixture.tapCentreOf(*hud().topButtons()->marketplaceButton());
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 12, 0, 0, 0}}));
  // Also while the box is empty.
  ASSERT_EQ(hud().infoTextBox()->label()->getText(), "");
  fixture.tapCentreOf(*hud().infoTextBox()->box());
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 18, 0, 0, 0}}));
  fixture.tapCentreOf(*hud().topButtons()->menuButton());
  ASSERT_TRUE(GameMenuOverlay::isShowing());
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(wire.sent(), Payloads{});
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, TheChatButtonHidesAVisibleBarAndOtherwiseOpensIt) {
  // This reference is used across later hud() calls, with the chat bar's state kept between the
  // taps.
  fw::ImageButton& chat = *hud().topButtons()->chatButton();
  EXPECT_EQ(HudFixture::bounds(chat), (ActorBounds{10, 10, 64, 64}));
  ASSERT_FALSE(hud().isChatBarVisible());
  fixture.stage().draw();
  fixture.tapCentreOf(chat);
  EXPECT_TRUE(hud().isChatBarVisible());
  fixture.tapCentreOf(chat);
  EXPECT_FALSE(hud().isChatBarVisible());
}

TEST_F(GameMenus, TheDesktopLayoutPlacesTopButtonsAndTheTextBox) {
  hud();
  // The slot panel is 3 * 64 + 4 = 196 wide and starts at 1468 - 196 = 1272. The minimap keeps 2
  // from the right and upper edges: 1336 + 130 = 1466 and 786 + 130 = 916.
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()), (ActorBounds{1336, 786, 130, 130}));
  // Ends 2 before the minimap, 1270 + 64 = 1334, with its upper edge level with the minimap's.
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->menuButton()), (ActorBounds{1270, 852, 64, 64}));
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->marketplaceButton()), (ActorBounds{1270, 786, 64, 64}));
  // Fills the panel's three tiles from 1272 + 2, and ends at 454 + 330 = 784, which is 2 below the
  // minimap.
  EXPECT_EQ(HudFixture::bounds(*hud().infoTextBox()->box()), (ActorBounds{1274, 454, 192, 330}));
  EXPECT_TRUE(hud().infoTextBox()->box()->isVisible());
}

class LowWindow : public GameMenus {
 protected:
  // The stage height and the height in the settings are separate values, so both are set to 400.
  LowWindow() : GameMenus(fw::ApplicationType::Desktop, 1468, 400) { fixture.settings.setWindowHeight(400); }
};

TEST_F(LowWindow, TopButtonsGoAlongTheTopOfTheSlotPanel) {
  hud();
  // The minimap moves out to the left of the slot panel: 1272 - 2 - 130 = 1140, and 400 - 2 - 130
  // = 268 for y.
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()).x, 1140);
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()).y, 268);
  // The buttons now lie side by side inside the panel, from 1272 + 2 and 64 apart, at y 400 - 2 -
  // 64 = 334.
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->menuButton()), (ActorBounds{1274, 334, 64, 64}));
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->marketplaceButton()), (ActorBounds{1338, 334, 64, 64}));
  // No room between the backpack and the minimap: no text box.
  EXPECT_FALSE(hud().infoTextBox()->box()->isVisible());
}

TEST_F(GameMenus, TheSettingsPanelTogglesStoreAndSaveAtOnce) {
  hud().openSettingsPanel();
  EXPECT_EQ(shown().title, Assets::translate("en", "id_options"));
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 7, 4, 5}));
  EXPECT_EQ(row(7).text1, "Show HP/MP as %");
  struct Toggle {
    int id;
    const char* key;
    bool (ClientSettings::*get)() const;
  };
  // Row 7 has no translation key; its fixed text is checked above.
  const Toggle toggles[] = {{1, "id_show_fps", &ClientSettings::isShowFps},
                            {2, "id_show_creature_levels", &ClientSettings::isShowCreatureLevels},
                            {3, "id_circular_bars", &ClientSettings::isCircleBarsEnabled},
                            {7, nullptr, &ClientSettings::isHpMpShownAsPercent}};
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.id);
    const MenuItemSpec& spec = row(t.id);
    if (t.key != nullptr) {
      EXPECT_EQ(spec.text1, Assets::translate("en", t.key));
    }
    EXPECT_EQ(spec.kind, MenuItemSpec::kToggle);
    const bool before = (fixture.settings.*t.get)();
    EXPECT_EQ(spec.toggleState, before);
    // Flips the value and then puts it back. Both calls change the setting, so the stored text has
    // to differ after each, and the row ends as it began.
    for (bool on : {!before, before}) {
      const std::string stored = storedSettings();
      spec.onToggle(on);
      EXPECT_EQ((fixture.settings.*t.get)(), on);
      EXPECT_NE(storedSettings(), stored) << "saved at once";
    }
  }
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, VolumeSlidersReachTheAudioAtEachStepAndSaveOnRelease) {
  // The audio manager is shared by the whole process, so it is reset before and after the test.
  AudioManager::resetForTesting(1);
  hud().openSettingsPanel();
  struct Slider {
    int id;
    const char* key;
    float (ClientSettings::*get)() const;
    bool music;
  };
  const Slider sliders[] = {{4, "id_sound_effect_volume", &ClientSettings::getSfxVolume, false},
                            {5, "id_ambient_volume", &ClientSettings::getMusicVolume, true}};
  for (const Slider& s : sliders) {
    SCOPED_TRACE(s.id);
    const MenuItemSpec& spec = row(s.id);
    EXPECT_EQ(spec.text1, Assets::translate("en", s.key));
    EXPECT_EQ(spec.kind, MenuItemSpec::kSlider);
    EXPECT_EQ(spec.sliderMin, 0);
    EXPECT_EQ(spec.sliderMax, 1);
    EXPECT_FLOAT_EQ(spec.sliderStep, 0.05f);
    const std::string before = storedSettings();
    // Positions 0 to 20 in steps of 0.05 cover the full range: 10 gives 0.5 and 20 gives 1.
    for (int position = 0; position <= 20; ++position) {
      const float value = position * 0.05f;
      spec.onSliderChange(value);
      EXPECT_FLOAT_EQ((fixture.settings.*s.get)(), value);
      EXPECT_FLOAT_EQ(spec.sliderValue(), value);
      // Lies outside the slider's range, so the comparison below fails if the callback isn't run.
      float heard = -1;
      AudioManager::inspect([&](SfxManager& sfx, MusicManager& music) {
        heard = s.music ? music.getVolume() : sfx.getMasterVolume();
      });
      EXPECT_FLOAT_EQ(heard, value) << position;
    }
    // Taken before the first change and compared after 21 of them, so a save at any position that
    // altered the stored text for good would show.
    EXPECT_EQ(storedSettings(), before) << "not saved while dragging";
    spec.onSliderCommit();
    // The drag ends at 1, so this needs a stored text from before that didn't already hold that
    // volume.
    EXPECT_NE(storedSettings(), before);
  }
  GameMenuOverlay::clear();
  AudioManager::resetForTesting(1);
}

TEST_F(GameMenus, PercentTextsFollowTheToggleAtOnce) {
  // A maximum of 0 must not be divided by: the percent text is 0%, while the plain text still
  // shows 5/0.
  hud().setHealth(5, 0);
  hud().setMana(30, 60);
  hud().applyHpMpPercent(true);
  EXPECT_TRUE(fixture.settings.isHpMpShownAsPercent());
  EXPECT_EQ(hud().healthText()->getText(), "0%");
  EXPECT_EQ(hud().manaText()->getText(), "50%");
  hud().applyHpMpPercent(false);
  EXPECT_EQ(hud().healthText()->getText(), "5/0");
  EXPECT_EQ(hud().manaText()->getText(), "30/60");
}

TEST_F(GameMenus, TheTextBoxTakesTheFontOfItsScriptAndShowsItsBeginning) {
  InfoTextBox& box = *hud().infoTextBox();
  const std::string thai = fw::TextUtil::fromUtf16(u"\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35");
  const std::string lao = fw::TextUtil::fromUtf16(u"\u0eaa\u0eb0\u0e9a\u0eb2\u0e8d\u0e94\u0eb5");
  const std::string latin = "Go north to the mill";
  // If the scripts shared a font, the font check in the loop would pass even when the label kept
  // its old one.
  ASSERT_NE(Assets::fontFor(thai), Assets::fontFor(latin));
  ASSERT_NE(Assets::fontFor(lao), Assets::fontFor(latin));
  // A long text scrolled to its end first: each new text starts at the top.
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "Line of the quest log\n";
  // Gives the pane something to scroll and lays it out before the loop moves it.
  hud().setInfoText(longText);
  fixture.stage().draw();
  // Scripts alternate so that the font has to change in both directions, and the empty text checks
  // that the box can be cleared.
  for (const std::string& text : {thai, latin, lao, longText, std::string("[#FF0000]red?"), std::string()}) {
    SCOPED_TRACE(text);
    // Scrolls to the end before each text, so that a position of 0 afterwards comes from
    // setInfoText.
    box.pane()->setScrollPercentY(1);
    hud().setInfoText(text);
    EXPECT_EQ(box.label()->getText(), text);
    EXPECT_FALSE(box.label()->getMarkup()) << "server text is never markup";
    EXPECT_EQ(box.label()->getStyle().font, Assets::fontFor(text));
    EXPECT_EQ(box.label()->getStyle().fontColor, fw::Color(0, 0, 0, 1));
    EXPECT_EQ(box.pane()->getScrollPercentY(), 0);
  }
}

class PhoneMenus : public GameMenus {
 protected:
  PhoneMenus() : GameMenus(fw::ApplicationType::iOS, 1334, 750) {}
};

TEST_F(PhoneMenus, TouchDevicesAddTheCameraZoomLast) {
  hud().openSettingsPanel();
  // Row 6 is added after the desktop rows, whose order stays the same.
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 7, 4, 5, 6}));
  const MenuItemSpec& zoom = row(6);
  EXPECT_EQ(zoom.text1, "Camera Zoom");
  // The slider works in factors and the setting in whole percent, so 1.5 is stored as 150 and read
  // back as 1.5.
  for (auto [value, percent] : {std::pair{1.0f, 100}, std::pair{1.5f, 150}, std::pair{2.0f, 200}}) {
    zoom.onSliderChange(value);
    EXPECT_EQ(fixture.settings.getMobileZoomPercent(), percent);
    EXPECT_FLOAT_EQ(zoom.sliderValue(), value);
  }
  // Changing the value leaves the screen alone; the commit asks for the resize, which runs once in
  // the next frame.
  zoom.onSliderCommit();
  EXPECT_EQ(fixture.host.resizes, 0) << "the resize waits for the next frame";
  fixture.frame();
  EXPECT_EQ(fixture.host.resizes, 1);
  GameMenuOverlay::clear();
}

}  // namespace
}  // namespace velmar::test
