/*
 * Drives the game menu, settings panel, top buttons and info text box of a HUD built by
 * HudFixture. Opening a menu leaves its description in GameMenuOverlay::currentSpec, and the tests
 * read rows from there and call their callbacks directly instead of tapping them. Tests of
 * outgoing traffic put a SlotWire on the fixture and compare raw payloads. The current spec is
 * shared beyond a single test object, so each test that opens a menu clears it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "SlotWire.h"
#include "assets/Assets.h"
#include "core/ConfigManager.h"
#include "framework/core/Preferences.h"
#include "framework/core/TextUtil.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "hud/InfoTextBox.h"
#include "hud/MinimapPanel.h"
#include "hud/PlayerStatusPanel.h"
#include "hud/TopButtons.h"
#include "net/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

// The constructor takes platform and window size so that derived fixtures can rerun the same
// helpers on another layout. The tile size is set here because the HUD is only built on the first
// hud() call, and the expected bounds below assume tiles of 64.
class GameMenus : public ::testing::Test {
 protected:
  explicit GameMenus(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1468, int height = 918)
      : fixture(type, width, height) {
    fixture.settings.setTileSize(64);
  }
  // Tests call this repeatedly and expect earlier changes to still be there, for example
  // setHealth() followed by healthText(), so repeated calls have to reach the same HUD.
  GameUI& hud() { return fixture.makeHud(); }
  // Dereferences the current spec unchecked, so a menu must be open. The reference follows the
  // latest menu: after a row opens a submenu, shown() describes that one.
  const GameMenuSpec& shown() const { return *GameMenuOverlay::currentSpec; }
  // Keeps display order, which is not numeric order: the settings panel lists 7 between 3 and 4.
  std::vector<int> rowIds() const {
    std::vector<int> ids;
    for (const auto& row : shown().rows) ids.push_back(row.id);
    return ids;
  }
  // Looks rows up by id, not position, and throws on an unknown id, so a missing row fails the
  // test with its number in the message.
  const MenuItemSpec& row(int id) const {
    for (const auto& r : shown().rows) {
      if (r.id == id) return r;
    }
    throw std::runtime_error("no row " + std::to_string(id));
  }
  // Returns the raw stored string. Comparing it before and after an action shows whether something
  // was saved without parsing the format.
  std::string storedSettings() {
    return fixture.app->getPreferences(ConfigManager::kPreferencesName).getString(ConfigManager::kSettingsKey);
  }
  HudFixture fixture;
};

TEST_F(GameMenus, TheGameMenuRowsAndWhatTheySend) {
  SlotWire wire(fixture);
  ASSERT_TRUE(wire.ready());
  hud().openGameMenu();
  ASSERT_NE(GameMenuOverlay::currentSpec, nullptr);
  EXPECT_EQ(shown().title, Assets::translate("en", "id_showmenu_tooltip"));
  struct Row {
    int id;
    const char* key;
    int icon;
    bool closes;
  };
  const Row rows[] = {{1, "id_premium", 617, true},
                      {2, "id_characterinfo", 528, true},
                      {3, "id_support", 616, true},
                      {4, "id_options", 606, false},
                      {5, "id_logout", 618, false}};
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
  // Calling action() directly does not apply closeOnSelect, so the game menu stays current and
  // rows 2 and 3 can still be found. The three payloads differ only in their seventh byte: 13, 14
  // and 15.
  row(1).action();
  row(2).action();
  row(3).action();
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 13, 0, 0, 0},
                                   {70, 0, 0, 0, 0, 0, 14, 0, 0, 0},
                                   {70, 0, 0, 0, 0, 0, 15, 0, 0, 0}}));
  // Options and logout replace the game menu with their own.
  row(4).action();
  EXPECT_EQ(shown().title, Assets::translate("en", "id_options"));
  // Without this the spec would still be set when the next test in the process starts.
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, TopButtonsAndTheTextBoxSendTheirChoices) {
  SlotWire wire(fixture);
  ASSERT_TRUE(wire.ready());
  hud();
  fixture.tapCentreOf(*hud().topButtons()->marketplaceButton());
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 12, 0, 0, 0}}));
  fixture.tapCentreOf(*hud().infoTextBox()->box());
  // sent() hands over only what arrived since the previous call, so the marketplace payload
  // checked above is not expected again.
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 18, 0, 0, 0}}));
  fixture.tapCentreOf(*hud().topButtons()->menuButton());
  ASSERT_NE(GameMenuOverlay::currentSpec, nullptr);
  EXPECT_EQ(rowIds().size(), 5u);
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, TheDesktopLayoutPlacesTopButtonsAndTheTextBox) {
  hud();
  // Neighbours are 2 apart and 2 from the window edge: the minimap ends at 1336 + 130 = 1466 of
  // 1468, the menu button at 1270 + 64 = 1334, and the text box, below the minimap, at 454 + 330 =
  // 784.
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()), (ActorBounds{1336, 786, 130, 130}));
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->menuButton()), (ActorBounds{1270, 852, 64, 64}));
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->marketplaceButton()), (ActorBounds{1270, 786, 64, 64}));
  EXPECT_EQ(HudFixture::bounds(*hud().infoTextBox()->box()), (ActorBounds{1274, 454, 192, 330}));
  EXPECT_TRUE(hud().infoTextBox()->box()->isVisible());
}

class LowWindow : public GameMenus {
 protected:
  // The height is given twice, as the fixture's window size and as the stored setting, and both
  // are in place before the HUD is laid out.
  LowWindow() : GameMenus(fw::ApplicationType::Desktop, 1468, 400) { fixture.settings.setWindowHeight(400); }
};

TEST_F(LowWindow, TopButtonsGoAlongTheTopOfTheSlotPanel) {
  hud();
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()).x, 1140);
  EXPECT_EQ(HudFixture::bounds(*hud().minimap()->box()).y, 268);
  // Here the buttons stand side by side without a gap, 1274 + 64 = 1338, and their top edge is 334
  // + 64 = 398, 2 below the window's top.
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->menuButton()), (ActorBounds{1274, 334, 64, 64}));
  EXPECT_EQ(HudFixture::bounds(*hud().topButtons()->marketplaceButton()), (ActorBounds{1338, 334, 64, 64}));
  // No room between the backpack and the minimap: no text box.
  EXPECT_FALSE(hud().infoTextBox()->box()->isVisible());
}

TEST_F(GameMenus, TheSettingsPanelChangesAndSavesTheSettings) {
  hud().openSettingsPanel();
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 7, 4, 5}));
  EXPECT_EQ(row(7).text1, "Show HP/MP as %");

  // Toggling away from the current value keeps the check independent of the default.
  const bool fps = fixture.settings.isShowFps();
  row(1).onToggle(!fps);
  EXPECT_EQ(fixture.settings.isShowFps(), !fps);
  // Taken after the first toggle, so a difference below can only come from row 3.
  const std::string beforeToggle = storedSettings();
  row(3).onToggle(false);
  EXPECT_FALSE(fixture.settings.isCircleBarsEnabled());
  EXPECT_NE(storedSettings(), beforeToggle);

  // The volume: every position reaches the settings at once, saved on release.
  const MenuItemSpec& sfx = row(4);
  EXPECT_EQ(sfx.sliderMin, 0);
  EXPECT_EQ(sfx.sliderMax, 1);
  EXPECT_FLOAT_EQ(sfx.sliderStep, 0.05f);
  // 1 / 0.05 gives 20 intervals and therefore 21 positions; rounding absorbs the float error of
  // the step.
  EXPECT_EQ(static_cast<int>(std::lround((sfx.sliderMax - sfx.sliderMin) / sfx.sliderStep)) + 1, 21);
  const std::string before = storedSettings();
  sfx.onSliderChange(0.8f);
  EXPECT_FLOAT_EQ(fixture.settings.getSfxVolume(), 0.8f);
  EXPECT_EQ(storedSettings(), before);
  EXPECT_FLOAT_EQ(sfx.sliderValue(), 0.8f);
  row(5).onSliderChange(0.25f);
  EXPECT_FLOAT_EQ(fixture.settings.getMusicVolume(), 0.25f);
  sfx.onSliderCommit();
  EXPECT_NE(storedSettings(), before);
  GameMenuOverlay::clear();
}

TEST_F(GameMenus, PercentTextsFollowTheToggleAtOnce) {
  // A maximum of 0 must not be divided by: it shows as 0%, while 30 of 60 shows as 50%. The values
  // are set before the toggle, so the texts have to be rebuilt from remembered numbers.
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
  // Written as UTF-16 escapes, so the encoding of the source file cannot change the text.
  const std::string thai = fw::TextUtil::fromUtf16(u"\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35");
  const std::string lao = fw::TextUtil::fromUtf16(u"\u0eaa\u0eb0\u0e9a\u0eb2\u0e8d\u0e94\u0eb5");
  for (const std::string& text : {thai, lao, std::string("Go north to the mill"), std::string()}) {
    SCOPED_TRACE(text);
    box.pane()->setScrollPercentY(1);
    hud().setInfoText(text);
    EXPECT_EQ(box.label()->getText(), text);
    // Compares with the same chooser the assets offer, so this checks that the box follows it, not
    // which font a script gets.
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
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 7, 4, 5, 6}));
  const MenuItemSpec& zoom = row(6);
  EXPECT_EQ(zoom.text1, "Camera Zoom");
  // The slider works in factors and the setting in whole percent: 1.5 is stored as 150 and must
  // read back as 1.5.
  for (auto [value, percent] : {std::pair{1.0f, 100}, std::pair{1.5f, 150}, std::pair{2.0f, 200}}) {
    zoom.onSliderChange(value);
    EXPECT_EQ(fixture.settings.getMobileZoomPercent(), percent);
    EXPECT_FLOAT_EQ(zoom.sliderValue(), value);
  }
  zoom.onSliderCommit();
  fixture.frame();
  GameMenuOverlay::clear();
}

}  // namespace
}  // namespace velmar::test
