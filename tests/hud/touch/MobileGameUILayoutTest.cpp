/*
 * Checks the touch HUD's layout at two levels. The first tests call TouchHudSymbols::compute
 * directly and compare the numbers it derives from stage size, tile size, settings and measured
 * widths. The later ones run MobileGameUI::relayout and read positions and scales back from the
 * actors, so they show that those numbers reach the scene. Settings and icon visibility are set
 * before the pass that has to take them into account. The last test compares a rotated HUD with a
 * fresh one.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "hud/map/MinimapPanel.h"
#include "hud/slots/SlotBar.h"
#include "hud/status/StatusIconSlots.h"
#include "hud/touch/MobileGameUI.h"
#include "hud/touch/TouchHudSymbols.h"

namespace velmar::test {
namespace {

constexpr float kTolerance = 0.01f;

struct Symbol {
  const char* name;
  float actual;
  float expected;
};

void expectSymbols(std::initializer_list<Symbol> symbols) {
  // EXPECT_NEAR lets the loop go on after a mismatch, so one run reports each wrong symbol by
  // name.
  for (const Symbol& s : symbols) EXPECT_NEAR(s.actual, s.expected, kTolerance) << s.name;
}

TEST(TouchHudSymbols, LandscapeOnAPhoneOfTile64) {
  ClientSettings settings;
  settings.setTileSize(64);
  // The zoom is 750 / (8 x 64) = 1.46484375, and M is 1.1 times that. A slot is then 64 M =
  // 103.125, and a column is three slots plus two gaps of 2: 313.375. The side panel adds 4 on
  // both sides, and the right column starts at 1334 - 4 - 313.375 = 1016.625.
  const TouchHudSymbols s = TouchHudSymbols::compute(1334, 750, &settings);
  ASSERT_TRUE(s.landscape);
  expectSymbols({{"z", s.zoom, 1.46484375f},
                 {"ts", s.tile, 64},
                 {"M", s.slotScale, 1.611328125f},
                 {"N", s.slot, 103.125f},
                 {"O", s.column, 313.375f},
                 {"P", s.sidePanel, 321.375f},
                 {"Q", s.rightX, 1016.625f},
                 {"gx", s.gridX, 4},
                 {"sx", s.slotX, 1016.625f},
                 {"u", s.textScale, 1.0416667f},
                 {"a", s.panelScaleY, 2.0625f},
                 {"b", s.panelScaleX, 2.578125f},
                 {"f", s.fontScale, 1.546875f}});
  // The pass leaves the zoom factor set for the rest of the frame.
  EXPECT_NEAR(settings.getZoomFactor(), 1.46484375f, kTolerance);

  // Mirroring swaps the two column origins and leaves the sizes alone.
  settings.setLandscapeHudMirrored(true);
  const TouchHudSymbols mirrored = TouchHudSymbols::compute(1334, 750, &settings);
  expectSymbols({{"mirrored gx", mirrored.gridX, 1016.625f}, {"mirrored sx", mirrored.slotX, 4}});
}

TEST(TouchHudSymbols, TheSlotScaleIsCappedAndTextScaleBoundedOnLargeStages) {
  ClientSettings settings;
  settings.setTileSize(32);
  // 2000 high: zoom 2000 / 256 = 7.8 capped to 3.5 by the settings, then 1.6 here.
  const TouchHudSymbols s = TouchHudSymbols::compute(3000, 2000, &settings);
  // M is 1.1 x 1.6 = 1.76 although z itself stays 3.5. The text scale would be 2000 / 720 = 2.78
  // and stops at 2.
  expectSymbols({{"z", s.zoom, 3.5f}, {"M", s.slotScale, 1.76f}, {"u", s.textScale, 2}, {"a", s.panelScaleY, 3.96f}});
  // Without settings: zoom 1, tile 32, not mirrored.
  const TouchHudSymbols bare = TouchHudSymbols::compute(800, 480, nullptr);
  // Here 480 / 720 would fall below 1, so the text scale rests on its lower bound.
  expectSymbols({{"z", bare.zoom, 1}, {"N", bare.slot, 35.2f}, {"gx", bare.gridX, 4}, {"u", bare.textScale, 1}});
}

TEST(TouchHudSymbols, PortraitAndTheSquareStage) {
  ClientSettings settings;
  settings.setTileSize(64);
  // A square stage counts as portrait. Both stages give the same numbers, since they share the
  // width 750: the slot is 750 / 8 = 93.75 and the column 3 x 93.75 + 4 = 285.25.
  for (auto [w, h] : {std::pair{750.0f, 1334.0f}, std::pair{750.0f, 750.0f}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const TouchHudSymbols s = TouchHudSymbols::compute(w, h, &settings);
    EXPECT_FALSE(s.landscape);
    expectSymbols({{"N", s.slot, 93.75f}, {"O", s.column, 285.25f}, {"mh without counters", s.minimapHeight, 283.25f},
                   {"T", s.bottomHeight, 572.5f}, {"my", s.minimapY, 293.25f}});
  }
  // A counter bar 100 wide and 20 high: q = O / 100, its height reserved
  // at 0.9 q.
  TouchHudMeasures counters;
  counters.hasCounterBar = true;
  counters.counterBarWidth = 100;
  counters.counterBarHeight = 20;
  const TouchHudSymbols s = TouchHudSymbols::compute(750, 1334, &settings, counters);
  // e is about 51.35. The minimap loses that height and moves up by the same amount, so its top
  // edge stays at 576.5, as without counters.
  const float e = 20 * 0.9f * 285.25f / 100;
  expectSymbols({{"e", s.counterReserve, e},
                 {"mh", s.minimapHeight, 285.25f - e - 2},
                 {"T", s.bottomHeight, 572.5f},
                 {"my", s.minimapY, 285.25f + e + 8}});
}

TEST(TouchHudSymbols, TheNotchShrinksTheStatusPanelByOneFactor) {
  ClientSettings settings;
  settings.setTileSize(64);
  // Allowance 125 (inset 44, 326 ppi), offset 125 + 750 / 2.
  TouchHudMeasures notch;
  notch.statusTextureWidth = 150;
  notch.creatureTextureWidth = 165;
  notch.statusImageWidth = 150;
  notch.notchAllowance = 125;
  notch.notchOffset = 500;
  // The baseline has the same widths with a notch allowance and offset of zero.
  const TouchHudSymbols plain = TouchHudSymbols::compute(750, 1334, &settings,
                                                         TouchHudMeasures{false, 0, 0, 150, 165, 150, 0, 0});
  const TouchHudSymbols s = TouchHudSymbols::compute(750, 1334, &settings, notch);
  // S = min(2u, 726 / (165 + 247.5)); the panel 150 bx is wider than 750 / 2 - 137.
  const float S = 726.0f / (1.1f * 150 + 1.5f * 165);
  // S is 726 / 412.5 = 1.76, so the plain panel is 150 x 1.936 = 290.4 wide. Fitting it into 238
  // gives a factor of about 0.82.
  const float factor = 238 / (150 * 1.1f * S);
  expectSymbols({{"S", s.statusScale, S},
                 {"plain bx", plain.panelScaleX, 1.1f * S},
                 {"factor", s.notchFactor, factor},
                 {"bx", s.panelScaleX, 1.1f * S * factor},
                 {"by", s.panelScaleY, S * factor},
                 {"f", s.fontScale, 0.75f * S * factor},
                 {"L", s.creatureLeft, 500}});
  EXPECT_FLOAT_EQ(plain.notchFactor, 1);
  EXPECT_LT(s.panelScaleX * 150, 238.01f);
  // 750 - 16 - 500 = 234 of room for a creature bar 165 S wide.
  EXPECT_NEAR(s.creatureScale, std::max(0.55f * S, 234.0f / 165), kTolerance);
}

class MobileGameUILayout : public ::testing::Test {
 protected:
  MobileGameUILayout() : fixture(fw::ApplicationType::iOS, 1334, 750) { fixture.settings.setTileSize(64); }

  void expectPlaced(const fw::Actor* actor, const char* name, float x, float y, float scale) {
    // ASSERT_NE leaves just this helper when the actor is missing; the calling test goes on with
    // its next check.
    ASSERT_NE(actor, nullptr) << name;
    const ActorBounds b = HudFixture::bounds(*actor);
    EXPECT_NEAR(b.x, x, kTolerance) << name;
    EXPECT_NEAR(b.y, y, kTolerance) << name;
    EXPECT_NEAR(actor->getScaleX(), scale, kTolerance) << name;
    EXPECT_NEAR(actor->getScaleY(), scale, kTolerance) << name;
  }

  HudFixture fixture;
};

TEST_F(MobileGameUILayout, TheTouchFrameWaitsForTheViewportBeforeItsFirstLayout) {
  MobileGameUI& hud = fixture.makeTouchHud();
  fw::ImageButton* skill = hud.slotBar()->slotButton(101);
  ASSERT_NE(skill, nullptr);
  // No desktop pass ran in the constructor: nothing is scaled yet.
  EXPECT_FLOAT_EQ(skill->getScaleX(), 1);
  // The left panel does not exist before a landscape pass has needed it.
  EXPECT_EQ(hud.leftPanel(), nullptr);
  hud.relayout(1334, 750);
  EXPECT_TRUE(hud.isLandscape());
  expectPlaced(skill, "skill 101", 1016.625f, 4, 1.611328125f);
}

TEST_F(MobileGameUILayout, LandscapeOnActorBounds) {
  MobileGameUI& hud = fixture.makeTouchHud();
  hud.relayout(1334, 750);
  SCOPED_TRACE(fixture.dumpBounds());
  const float M = 1.611328125f;
  SlotBar& slots = *hud.slotBar();
  struct Placed {
    const char* name;
    const fw::Actor* actor;
    float x, y;
  } placed[] = {
      {"skill 101", slots.slotButton(101), 1016.625f, 4},
      {"skill 102", slots.slotButton(102), 1226.875f, 4},
      {"backpack 1", slots.slotButton(1), 1016.625f, 319.375f},
      {"backpack 9", slots.slotButton(9), 1226.875f, 109.125f},
      {"slot 10", slots.equipmentStack(10), 109.125f, 214.25f},
      {"slot 13", slots.equipmentStack(13), 4, 4},
      {"inventory button", slots.inventoryButton(), 109.125f, 4},
  };
  for (const Placed& p : placed) expectPlaced(p.actor, p.name, p.x, p.y, M);

  // The side panels, P wide.
  EXPECT_EQ(HudFixture::bounds(*hud.rightPanel()), (ActorBounds{1334 - 321.375f, 0, 321.375f, 750}));
  ASSERT_NE(hud.leftPanel(), nullptr);
  EXPECT_EQ(HudFixture::bounds(*hud.leftPanel()), (ActorBounds{0, 0, 321.375f, 750}));

  // With no status icon the minimap takes what is left above the buttons.
  fw::Container* box = hud.minimap()->box();
  // Five rows of 105.125 above the margin of 4 reach 529.625, which leaves 746 - 529.625 = 216.375
  // for the square map. It is centred in the 313.375 column, 48.5 in from 1016.625.
  const ActorBounds b = HudFixture::bounds(*box);
  EXPECT_NEAR(b.x, 1065.125f, kTolerance);
  EXPECT_NEAR(b.y, 529.625f, kTolerance);
  EXPECT_NEAR(b.width, 216.375f, kTolerance);
  EXPECT_NEAR(b.height, 216.375f, kTolerance);
}

TEST_F(MobileGameUILayout, MirroredLandscapeSwapsTheColumnsButKeepsTheMinimapRight) {
  fixture.settings.setLandscapeHudMirrored(true);
  MobileGameUI& hud = fixture.makeTouchHud();
  hud.relayout(1334, 750);
  SlotBar& slots = *hud.slotBar();
  const float M = 1.611328125f;
  expectPlaced(slots.slotButton(101), "skill 101", 4, 4, M);
  expectPlaced(slots.equipmentStack(13), "slot 13", 1016.625f, 4, M);
  // Mirrored, the minimap is always O square.
  const ActorBounds b = HudFixture::bounds(*hud.minimap()->box());
  EXPECT_NEAR(b.x, 1016.625f, kTolerance);
  EXPECT_NEAR(b.width, 313.375f, kTolerance);
  EXPECT_NEAR(b.y, 750 - 4 - 313.375f, kTolerance);
}

TEST_F(MobileGameUILayout, StatusIconsShrinkTheMinimapByTheirRows) {
  MobileGameUI& hud = fixture.makeTouchHud();
  // Visibility has to be set before the pass, because the number of visible icons decides how many
  // rows are reserved.
  for (int i = 0; i < hud.statusIcons()->size(); ++i) hud.statusIcons()->slot(i)->setVisible(i < 7);
  hud.relayout(1334, 750);
  const float M = 1.611328125f;
  // Six icons fit 313.375 (27 M + 3 each): two rows for seven.
  const float step = 27 * M + 3;
  expectPlaced(hud.statusIcons()->slot(0), "icon 0", 1016.625f, 529.625f, M);
  expectPlaced(hud.statusIcons()->slot(5), "icon 5", 1016.625f + 5 * step, 529.625f, M);
  expectPlaced(hud.statusIcons()->slot(6), "icon 6", 1016.625f, 529.625f + 27 * M + 2, M);
  // Two rows leave a side of about 125.4. With three it would be about 79.9, and the floor of one
  // slot, 103.125, would apply.
  const float side = 746 - (529.625f + 2 * (27 * M + 2));
  EXPECT_NEAR(hud.minimap()->box()->getWidth(), std::max(103.125f, side), kTolerance);
}

TEST_F(MobileGameUILayout, PortraitOnActorBounds) {
  MobileGameUI& hud = fixture.makeTouchHud();
  hud.relayout(750, 1334);
  SCOPED_TRACE(fixture.dumpBounds());
  EXPECT_FALSE(hud.isLandscape());
  const float z = 1.46484375f;
  SlotBar& slots = *hud.slotBar();
  // Upright, the buttons are scaled by the plain zoom, without the 1.1 of landscape. Cells repeat
  // every 93.75 + 2 = 95.75, and the backpack column starts at 750 - 4 - 285.25 = 460.75.
  expectPlaced(slots.slotButton(1), "backpack 1", 460.75f, 195.5f, z);
  expectPlaced(slots.slotButton(9), "backpack 9", 652.25f, 4, z);
  expectPlaced(slots.equipmentStack(10), "slot 10", 99.75f, 482.75f, z);
  expectPlaced(slots.inventoryButton(), "inventory button", 99.75f, 291.25f, z);
  // Either state is accepted: the panel was never made, or it was made and is hidden.
  EXPECT_FALSE(hud.leftPanel() != nullptr && hud.leftPanel()->isVisible());
}

TEST_F(MobileGameUILayout, RotatingGivesTheSameBoundsAsAFreshLayout) {
  MobileGameUI& rotated = fixture.makeTouchHud();
  rotated.relayout(1334, 750);
  rotated.relayout(750, 1334);
  // The dump covers the whole HUD as text, so a position or size left over from the landscape pass
  // would show up as a difference.
  const std::string portrait = fixture.dumpBounds();
  rotated.relayout(1334, 750);
  const std::string landscape = fixture.dumpBounds();

  HudFixture fresh(fw::ApplicationType::iOS, 1334, 750);
  fresh.settings.setTileSize(64);
  MobileGameUI& hud = fresh.makeTouchHud();
  hud.relayout(1334, 750);
  // The left panel is made on first use: compare after both have one.
  EXPECT_EQ(fresh.dumpBounds(), landscape);
  hud.relayout(750, 1334);
  EXPECT_EQ(fresh.dumpBounds(), portrait);
}

}  // namespace
}  // namespace velmar::test
