/*
 * Drives the status part of the HUD through the GameUI setters, then reads widths, texts, textures
 * and visibility back from the scene's actors. A test builds its HUD once on a fresh fixture, so
 * the stored level, the cooldown flag and the icon masks carry over from call to call inside that
 * test but not into the next one. Changes that are animated show only after fixture.act moves the
 * stage's time on; changes that jump are checked without it. The layout tests repeat their checks
 * after relayout at 1468 x 918 and at 800 x 600.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "core/ExperienceCurve.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "hud/status/CounterBar.h"
#include "hud/status/CreatureBar.h"
#include "hud/status/StatusIconSlots.h"

namespace velmar::test {
namespace {

class GameUIStatus : public ::testing::Test {
 protected:
  // Runs before a test body builds the HUD, so the layout starts from this tile size. The fixed
  // widths below, such as 105 for a full bar, are expected at this size.
  GameUIStatus() { fixture.settings.setTileSize(64); }

  GameUI& hud() { return fixture.makeHud(); }

  // The region an image shows (the bars are cut from their textures).
  static const fw::TextureRegion* regionOf(const fw::Image& image) {
    // A null drawable and one of another type both give null here. The pointer returned below
    // leads into the drawable, so fetch it again after a call that may swap the drawable.
    auto* drawable = dynamic_cast<fw::TextureRegionDrawable*>(image.getDrawable().get());
    return drawable != nullptr ? &drawable->getRegion() : nullptr;
  }

  HudFixture fixture;
};

TEST_F(GameUIStatus, CutBarsFollowTheirTextureAndAMaximumOfZero) {
  GameUI& ui = hud();
  const float textureWidth = static_cast<float>(Assets::getStatusBarHealth()->getWidth());
  // With a maximum of 0 a current of 0 gives an empty bar and a current of 5 a full one. 12250 of
  // 10000 stops at the full width, while its text keeps the true value: 12.25k, rounded half up to
  // 12.3k.
  struct Case {
    int current, maximum;
    float width;
    const char* text;
  } cases[] = {
      {50, 200, std::round(textureWidth / 4), "50/200"},
      {0, 0, 0, "0/0"},
      {5, 0, textureWidth, "5/0"},
      {12250, 10000, textureWidth, "12.3k/10k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.maximum));
    ui.setHealth(c.current, c.maximum);
    ui.setMana(c.current, c.maximum);
    for (fw::Image* bar : {ui.healthBar(), ui.manaBar()}) {
      // The image and its region must shrink together. If only the image did, the whole texture
      // would be squeezed into the smaller width instead of being cut.
      EXPECT_EQ(bar->getWidth(), c.width);
      ASSERT_NE(regionOf(*bar), nullptr);
      EXPECT_EQ(regionOf(*bar)->getRegionWidth(), static_cast<int>(c.width));
    }
    // These texts never follow the percent setting.
    EXPECT_EQ(ui.healthText()->getText(), c.text);
    EXPECT_EQ(ui.manaText()->getText(), c.text);
  }
}

TEST_F(GameUIStatus, ScaledBarsAndTheirTextsFollowThePercentSetting) {
  GameUI& ui = hud();
  ui.setHealth(100, 200);
  ui.setMana(0, 0);
  fixture.settings.setHpMpShownAsPercent(true);
  // Only the current value is passed, so the maximum stored before still counts: 50 of 200 is 25%.
  // Mana has a stored maximum of 0, which reads as 0% although its bar is expected to be full.
  ui.setCurrentHealth(50);
  ui.setCurrentMana(50);
  EXPECT_EQ(ui.healthText()->getText(), "25%");
  EXPECT_EQ(ui.manaText()->getText(), "0%");
  // Mana jumps, health grows over 0.1 s.
  EXPECT_EQ(ui.manaBar()->getWidth(), 105);
  // Longer than the 0.1 s growth, so the bar has reached its end: 105 * 50 / 200 = 26.25, rounded
  // to 26.
  fixture.act(0.2f);
  EXPECT_EQ(ui.healthBar()->getWidth(), 26);
  EXPECT_EQ(ui.healthBar()->getHeight(), 14);
}

TEST_F(GameUIStatus, TheManaBarGreysOutDuringACooldown) {
  GameUI& ui = hud();
  ui.setMana(30, 60);
  ui.setManaCooldown(4);
  const fw::TextureRegion* grey = regionOf(*ui.manaBar());
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->getTexture().get(), Assets::getStatusBarGrey().get());
  // Half of 105 is 52.5, which rounds up to 53: the grey bar keeps the fill of 30 out of 60.
  EXPECT_EQ(ui.manaBar()->getWidth(), 53);
  // A cut while the cooldown runs stays grey; the cooldown's end brings the colour back.
  ui.setMana(60, 60);
  EXPECT_EQ(regionOf(*ui.manaBar())->getTexture().get(), Assets::getStatusBarGrey().get());
  ui.setManaCooldown(0);
  EXPECT_EQ(regionOf(*ui.manaBar())->getTexture().get(), Assets::getStatusBarMana().get());
  // A stats message greys by its own value without changing the stored flag.
  ui.applyPlayerStats(10, 10, 10, 10, 3, 0, 0, 0, 1, 0);
  EXPECT_EQ(regionOf(*ui.manaBar())->getTexture().get(), Assets::getStatusBarGrey().get());
  // The stored cooldown is still 0 from the call above, and this cut goes by it rather than by the
  // 3 in the stats message, so the colour returns.
  ui.setMana(10, 10);
  EXPECT_EQ(regionOf(*ui.manaBar())->getTexture().get(), Assets::getStatusBarMana().get());
}

TEST_F(GameUIStatus, TheFullLevelOutlivesStatsWithTheSameLow16Bits) {
  GameUI& ui = hud();
  ui.setLevelLabel(70000);
  // 70000 % 65536 is 4464, the low 16 bits of the level set above, so the label keeps the full
  // number.
  ui.applyPlayerStats(1, 1, 1, 1, 0, 0, 0, 0, 70000 % 65536, 0);
  EXPECT_EQ(ui.levelLabel()->getText(), "70000");
  ui.applyPlayerStats(1, 1, 1, 1, 0, 0, 0, 0, 12, 0);
  EXPECT_EQ(ui.levelLabel()->getText(), "12");
  // The 12 did not match and made the HUD forget 70000. The same 4464 is now shown as it comes.
  ui.applyPlayerStats(1, 1, 1, 1, 0, 0, 0, 0, 70000 % 65536, 0);
  EXPECT_EQ(ui.levelLabel()->getText(), "4464");
}

TEST_F(GameUIStatus, TheExperienceBarGrowsOverATenthAndShrinksAtOnce) {
  GameUI& ui = hud();
  const int64_t base = ExperienceCurve::experienceForLevel(30);
  const int64_t next = ExperienceCurve::experienceForLevel(31);
  ui.setExperience(base, next);
  // Lets a possible animation finish, so the growth measured next starts from a settled width of
  // 0.
  fixture.act(0.2f);
  EXPECT_EQ(ui.experienceBar()->getWidth(), 0);
  // One point short of the next level is so close to full that the width rounds to 105.
  ui.setExperience(next - 1, next);
  fixture.act(0.05f);
  EXPECT_GT(ui.experienceBar()->getWidth(), 0);
  EXPECT_LT(ui.experienceBar()->getWidth(), 105);
  fixture.act(0.1f);
  EXPECT_EQ(ui.experienceBar()->getWidth(), 105);
  // No act follows, because a smaller width has to be there at once: half of 105 is 52.5, rounded
  // up to 53.
  ui.setExperience(base + (next - base) / 2, next);
  EXPECT_EQ(ui.experienceBar()->getWidth(), 53);
  EXPECT_EQ(ui.experienceBar()->getHeight(), 6);
}

TEST_F(GameUIStatus, TheCreatureBarStaysFiveSecondsAfterTheLastReport) {
  GameUI& ui = hud();
  // showCreatureBar gets only an id, and the name comes from the creature the world holds under
  // it, so the creature has to be added first.
  fixture.world.addCreature(7, TilePosition{10, 10, 7}, 2, "Rat", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  CreatureBar& bar = *ui.creatureBarPanel();
  ui.showCreatureBar(7, 0.5f);
  EXPECT_TRUE(bar.group()->isVisible());
  EXPECT_EQ(bar.name()->getText(), "Rat");
  const float fillWidth = static_cast<float>(Assets::getStatusBarMonster()->getWidth());
  EXPECT_EQ(bar.fill()->getWidth(), std::round(fillWidth / 2));

  fixture.act(3);
  ui.showCreatureBar(7, 2.0f);  // clamped
  EXPECT_EQ(bar.fill()->getWidth(), fillWidth);
  // This is 7.9 s after the first report but 4.9 s after the second, so a visible bar proves that
  // the second report restarted the five seconds. The next 0.2 s makes it 5.1 s.
  fixture.act(4.9f);
  EXPECT_TRUE(bar.group()->isVisible());
  fixture.act(0.2f);
  EXPECT_FALSE(bar.group()->isVisible());

  // An unknown creature changes nothing.
  ui.showCreatureBar(8, 0.1f);
  EXPECT_FALSE(bar.group()->isVisible());
  EXPECT_EQ(bar.name()->getText(), "Rat");
  EXPECT_EQ(bar.fill()->getWidth(), fillWidth);
}

TEST_F(GameUIStatus, StatusIconsStandInRowsAboveThePanelAndWrapBeforeTheInterface) {
  GameUI& ui = hud();
  // Eleven bits here and five in the wide mask below light one slot each, which gives the 16
  // counted in the loop.
  ui.setStatusIconMask(0x8 | 0x100 | 0x40 | 0x80 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x20);
  ui.setWideStatusIcons(0x1 | 0x4 | 0x2 | 0x80 | 0x100);
  StatusIconSlots& slots = *ui.statusIcons();
  ActorBounds background = HudFixture::bounds(*ui.statusBackground());
  // Taken once and used for both window sizes, so the background's left edge has to stay put when
  // relayout changes the window.
  const float x0 = background.x + 6;
  for (auto [w, h] : {std::pair{1468, 918}, std::pair{800, 600}}) {
    ui.relayout(w, h);
    SCOPED_TRACE(std::to_string(w) + "\n" + fixture.dumpBounds());
    background = HudFixture::bounds(*ui.statusBackground());
    const float panelX = ui.interfacePanel()->getX();
    // The cast drops a part slot. With 300 pixels free, 300 / 29 gives 10 slots, and the last one
    // ends at 9 * 29 + 27 = 288, still short of the panel.
    const int perRow = static_cast<int>((panelX - x0) / 29);
    int placed = 0;
    for (int i = 0; i < slots.size(); ++i) {
      fw::Container* slot = slots.slot(i);
      // Hidden slots do not advance the count, so the shown ones are expected side by side without
      // gaps.
      if (!slot->isVisible()) continue;
      ActorBounds b = HudFixture::bounds(*slot);
      // The remainder is the column and the quotient the row: with 10 per row, the thirteenth
      // shown slot has placed = 12 and stands in column 2 of row 1.
      EXPECT_EQ(b.x, x0 + static_cast<float>(placed % perRow) * 29) << i;
      EXPECT_EQ(b.y, background.y - 29 + static_cast<float>(placed / perRow) * 29) << i;
      EXPECT_LE(b.x + 27, panelX) << i;
      ++placed;
    }
    EXPECT_EQ(placed, 16);  // slot 1 never shows, slot 12 waits for the weather
  }
  // A cleared mask hides its slots; the rows close up.
  ui.setStatusIconMask(0x20);
  EXPECT_TRUE(slots.slot(11)->isVisible());
  EXPECT_FALSE(slots.slot(0)->isVisible());
  // The wide mask is separate and still set, so slot 13 now follows slot 11 directly, one step of
  // 29 to its right.
  EXPECT_EQ(HudFixture::bounds(*slots.slot(13)).x, x0 + 29);
}

TEST_F(GameUIStatus, WeatherAndGradingChooseTheirIcons) {
  GameUI& ui = hud();
  // The screen effects are set before the mask, so the icon choice finds them in place. Mode 4
  // fills slot 12 without a mask bit of its own; preset 3 gives slot 7 another icon for its bit
  // 0x1000.
  fixture.world.screenEffects().setWeatherMode(4);
  fixture.world.screenEffects().setColorGrading(80, 3);
  ui.setStatusIconMask(0x1000);
  StatusIconSlots& slots = *ui.statusIcons();
  auto iconOf = [&](int slot) {
    auto* drawable =
        dynamic_cast<fw::TextureRegionDrawable*>(slots.slot(slot)->getActor<fw::Image>()->getDrawable().get());
    return drawable != nullptr ? &drawable->getRegion() : nullptr;
  };
  const std::vector<fw::TextureRegion>& sheet = Assets::getStatusSymbolIcons();
  ASSERT_TRUE(slots.slot(12)->isVisible());
  EXPECT_EQ(*iconOf(12), sheet[32]);
  ASSERT_TRUE(slots.slot(7)->isVisible());
  EXPECT_EQ(*iconOf(7), sheet[33]);
  EXPECT_EQ(ui.getGradingIconIndex(), 33);
  // An icon the sheet lacks leaves the slot hidden.
  ui.setStatusIconSlot(3, true, static_cast<int>(sheet.size()));
  EXPECT_FALSE(slots.slot(3)->isVisible());
  // kSlotCount is one past the last slot, so the call must return without touching the list.
  ui.setStatusIconSlot(StatusIconTable::kSlotCount, true, 1);  // beyond the list: ignored
}

TEST_F(GameUIStatus, CountersAndTheTierIconSitCentredOnTheStatusPanel) {
  GameUI& ui = hud();
  // Counters are cut to whole units, not rounded: 1500 gives 1k and 2500000 gives 2M, unlike the
  // bar texts with their one decimal.
  ui.setCounterA(1500);
  ui.setCounterB(2500000);
  ui.setCounterC(999);
  CounterBar& counters = *ui.counterBar();
  EXPECT_EQ(counters.counterLabel(0)->getText(), "1k");
  EXPECT_EQ(counters.counterLabel(1)->getText(), "2M");
  EXPECT_EQ(counters.counterLabel(2)->getText(), "999");

  EXPECT_FALSE(counters.tierIcon()->isVisible());
  // Four tier bits are set at once, and 0x200 outranks the others with icon 7.
  ui.setStatusIconMask(0x207);
  ASSERT_TRUE(counters.tierIcon()->isVisible());
  auto* tier = dynamic_cast<fw::TextureRegionDrawable*>(counters.tierIcon()->getDrawable().get());
  ASSERT_NE(tier, nullptr);
  EXPECT_EQ(tier->getRegion(), Assets::getStatusSymbolIcons()[7]);
  ui.setStatusIconMask(0);
  EXPECT_FALSE(counters.tierIcon()->isVisible());
  // The drawable goes as well as the visibility, so no old tier picture stays behind on the hidden
  // image.
  EXPECT_EQ(counters.tierIcon()->getDrawable(), nullptr);

  for (auto [w, h] : {std::pair{1468, 918}, std::pair{800, 600}}) {
    ui.relayout(w, h);
    ActorBounds bar = HudFixture::bounds(*counters.table());
    ActorBounds background = HudFixture::bounds(*ui.statusBackground());
    // Three frames and one square icon cell, as wide as a frame is high, with a gap between each
    // two neighbours.
    const float expectedWidth = 3 * CounterBar::kFrameWidth + CounterBar::kFrameHeight + 3 * CounterBar::kGap;
    EXPECT_NEAR(bar.width, expectedWidth, 0.01);
    // Centred, but kept at least 10 from the left edge when the window is too narrow for the bar.
    EXPECT_EQ(bar.x, std::round(std::max(10.0f, (w - bar.width) / 2)));
    EXPECT_EQ(bar.y, std::round(background.y + background.height - bar.height - 2));
    EXPECT_GT(counters.table()->getZIndex(), ui.statusBackground()->getZIndex());
  }
}

TEST_F(GameUIStatus, AMissingLookTypeIconLeavesThePortraitAsItWas) {
  GameUI& ui = hud();
  // Without a loader no look type can find an icon. If the fixture ever gains one, this stops the
  // test instead of letting it check something else.
  ASSERT_EQ(Assets::getIconLoader(), nullptr);
  const ActorBounds before = HudFixture::bounds(*ui.portraitButton());
  EXPECT_EQ(std::pair(before.width, before.height), std::pair(32.0f, 32.0f));  // the translucent stand-in
  ui.setPlayerLookType(2562);
  EXPECT_EQ(HudFixture::bounds(*ui.portraitButton()), before);
}

}  // namespace
}  // namespace velmar::test
