/*
 * Checks where the touch HUD puts the creature bar, how far a long name stretches it and when it
 * hides. The tests add a creature with a short name and one with a very long name, make the HUD,
 * hand it a status info table and run a layout pass for a fixed stage. They then report health
 * through showCreatureBar and compare the bar and the table's padding with values worked out from
 * the texture widths. The world and the settings are filled before the HUD is made, and the table
 * is set before the pass that places it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "HudFixture.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Drawable.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "hud/status/CreatureBar.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar::test {
namespace {

constexpr float kTolerance = 0.01f;
const std::string kLongName(60, 'W');

float textureWidthOf(const fw::Image* image) { return image->getDrawable()->getMinWidth(); }
// getWidth is the unscaled width, so the scale has to be applied before adding it to x.
float rightEdge(const fw::Group& group) { return group.getX() + group.getWidth() * group.getScaleX(); }

class MobileGameUICreatureBar : public ::testing::Test {
 protected:
  MobileGameUICreatureBar() : fixture(fw::ApplicationType::iOS, 1334, 750) {
    fixture.settings.setTileSize(64);
    fixture.world.addCreature(7, TilePosition{10, 10, 7}, 2, "Rat", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
    fixture.world.addCreature(8, TilePosition{11, 10, 7}, 2, kLongName, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  }

  MobileGameUI& hud() {
    MobileGameUI& ui = fixture.makeTouchHud();
    info = std::make_shared<fw::Table>();
    // The layout pass writes its alignment and padding into this table; the fixture keeps a
    // pointer so the tests can read them back. It is null until hud() has run.
    ui.setStatusInfoTable(info);
    return ui;
  }


  HudFixture fixture;
  std::shared_ptr<fw::Table> info;
};

TEST_F(MobileGameUICreatureBar, LandscapeStretchesForALongNameUpToItsLimitAndKeepsTheRightAnchor) {
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  CreatureBar& bar = *ui.creatureBarPanel();
  fw::Group& group = *bar.group();
  const float P = 321.375f;
  // 0.8 x 2.0625 = 1.65, where 2.0625 is the landscape panel scale for a 750 high stage at tile
  // 64.
  const float scale = 0.8f * 2.0625f;
  const float g = textureWidthOf(bar.backdrop());
  EXPECT_NEAR(group.getScaleX(), scale, kTolerance);
  // Placed under the top edge beside the right panel.
  EXPECT_NEAR(rightEdge(group), 1334 - P - 4, kTolerance);
  // 746 is the stage height 750 less a gap of 4.
  EXPECT_NEAR(group.getY() + group.getHeight() * scale, 746, kTolerance);
  EXPECT_NEAR(bar.fill()->getY(), CreatureBar::kFillY, kTolerance);
  // The status info goes under the bar, right-aligned beside the panel.
  EXPECT_EQ(info->getAlign(), fw::Align::topRight);
  // The 8 is the gap of 4 above the bar plus another 4 between the bar and the table.
  EXPECT_NEAR(info->getPadTop(), group.getHeight() * scale + 8, kTolerance);
  EXPECT_NEAR(info->getPadRight(), P + 4, kTolerance);

  ui.showCreatureBar(7, 0.5f);
  EXPECT_NEAR(bar.backdrop()->getWidth(), g, kTolerance);  // a short name needs no stretch
  // Showing a creature re-anchors the bar: its gap to the panel grows from 4 to 16, so the right
  // edge moves from 1008.625 to 996.625.
  EXPECT_NEAR(rightEdge(group), 1334 - P - 16, kTolerance);

  ui.showCreatureBar(8, 0.5f);
  // The scaled bar may be at most 1334 - 642.75 - 20 = 671.25 wide. From a right edge of 996.625
  // that leaves its left edge at 325.375, 4 clear of the left panel.
  const float maxStretch = std::max(1.0f, (1334 - 2 * P - 20) / (g * scale));
  EXPECT_GT(bar.backdrop()->getWidth(), g);
  EXPECT_LE(bar.backdrop()->getWidth(), maxStretch * g + kTolerance);
  EXPECT_NEAR(rightEdge(group), 1334 - P - 16, kTolerance);
  // Never over the left panel.
  EXPECT_GE(group.getX(), P - kTolerance);
}

TEST_F(MobileGameUICreatureBar, NoHealthHidesTheBarAtOnce) {
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  ui.showCreatureBar(7, 0.5f);
  ASSERT_TRUE(ui.creatureBar()->isVisible());
  ui.showCreatureBar(7, 0);
  EXPECT_FALSE(ui.creatureBar()->isVisible());
  // The base bar's delayed hide is gone with it: a new report shows it for the full time.
  ui.showCreatureBar(7, 0.5f);
  fixture.act(4.9f);
  EXPECT_TRUE(ui.creatureBar()->isVisible());
}

TEST(MobileGameUINotch, TheNotchShrinksThePanelByOneFactorAndKeepsTheCreatureBarRightOfTheOffset) {
  struct Case {
    const char* name;
    float inset;
    bool notched;
  } cases[] = {{"no notch", 0, false}, {"notch: inset 44 at 326 ppi", 44, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudFixture fixture(fw::ApplicationType::iOS, 750, 1334);
    fixture.settings.setTileSize(64);
    fixture.world.addCreature(8, TilePosition{11, 10, 7}, 2, kLongName, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
    // Both values are set before the HUD is made, and the allowance and offset are checked before
    // any layout pass has run.
    fixture.app->setSafeInsetTop(c.inset);
    fixture.app->setPixelsPerInch(fw::Application::PixelsPerInch{326, 326});
    MobileGameUI& ui = fixture.makeTouchHud();
    auto info = std::make_shared<fw::Table>();
    ui.setStatusInfoTable(info);
    EXPECT_NEAR(ui.getNotchAllowance(), c.notched ? 125 : 0, kTolerance);
    // 500 is half the stage width, 375, plus the allowance of 125.
    EXPECT_NEAR(ui.getNotchOffset(750), c.notched ? 500 : 0, kTolerance);
    ui.relayout(750, 1334);

    fw::Image& background = *ui.statusBackground();
    const float g = textureWidthOf(&background);
    const float g2 = textureWidthOf(ui.creatureBackdrop());
    const float u = std::max(1.0f, std::min(750.0f / 720, 2.0f));
    // The scale is the smaller of 2u and what lets both textures fit side by side in 726.
    const float S = std::min(2 * u, 726 / std::max(1.0f, 1.1f * g + 1.5f * g2));
    const float plainWidth = background.getWidth() * 1.1f * S;
    // A panel narrower than 238 would make the expected factor below exceed 1, and the notched
    // case would no longer test any shrinking.
    ASSERT_GT(plainWidth, 750.0f / 2 - 137) << "the fixture's panel must be wide enough to meet the notch";
    const float factor = c.notched ? (750.0f / 2 - 137) / plainWidth : 1;
    // One factor for both scales and the font.
    EXPECT_NEAR(background.getScaleX(), 1.1f * S * factor, kTolerance);
    EXPECT_NEAR(background.getScaleY(), S * factor, kTolerance);
    EXPECT_NEAR(ui.healthText()->getFontScaleX(), 0.75f * S * factor, kTolerance);

    ui.showCreatureBar(8, 0.5f);
    fw::Group& group = *ui.creatureBar();
    EXPECT_NEAR(rightEdge(group), 750 - 16, kTolerance);
    // A long name stretches the bar to its left limit: the notch offset,
    // or else just right of the status panel.
    EXPECT_NEAR(group.getX(), c.notched ? 500 : 4 + g * 1.1f * S + 16, kTolerance);
    // Upright, the bar's top stays 39 below the stage edge with or without a notch; the table's 43
    // is that gap plus 4.
    EXPECT_NEAR(group.getY() + group.getHeight() * group.getScaleY(), 1334 - 39, kTolerance);
    EXPECT_NEAR(info->getPadTop(), group.getHeight() * group.getScaleY() + 43, kTolerance);
    EXPECT_NEAR(info->getPadRight(), 16, kTolerance);
  }
}

}  // namespace
}  // namespace velmar::test
