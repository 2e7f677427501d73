/*
 * Checks the menu that opens over a slot: first the placement arithmetic on plain numbers, then
 * the real menu on a HUD. Which cells it offers depends on the kind of slot and on the ground
 * under the player. A tap on a cell sends one request, gives the slot its normal look back and
 * starts a fade, and the menu counts as open until that fade ends. The tests therefore let time
 * pass with fixture.act() before they expect a menu to be gone.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "SlotWire.h"
#include "assets/Assets.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenu.h"
#include "hud/slots/SlotMenuPlacement.h"

namespace velmar::test {
namespace {

TEST(SlotMenuPlacementTable, MenusStayOnTheStageWithTheTriangleOverTheSlot) {
  struct Case {
    const char* what;
    float x, menuWidth, stageWidth;
    float menuX, triangleX;
  };
  // Cells of 64, a triangle 16 wide.
  const Case cases[] = {
      {"centred on the slot", 500, 192, 1000, 436, 500 + 32 - 436 - 8},
      {"at the right edge shifted left", 950, 256, 1000, 744, 950 + 32 - 744 - 8},
      {"at the left edge", 10, 256, 1000, 0, 10 + 32 - 8},
      {"a stage narrower than the menu", 100, 256, 200, 0, 100 + 32 - 8},
      {"the triangle kept within the menu", 240, 256, 200, 0, 256 - 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float menuX = SlotMenuPlacement::slotMenuX(c.x, 64, c.menuWidth, c.stageWidth);
    EXPECT_FLOAT_EQ(menuX, c.menuX);
    EXPECT_FLOAT_EQ(SlotMenuPlacement::triangleX(c.x, 64, menuX, c.menuWidth, 16), c.triangleX);
  }
  // The take menu is one cell wide, so its last position on this stage is 1000 - 64 = 936.
  EXPECT_FLOAT_EQ(SlotMenuPlacement::takeMenuX(980, 64, 1000), 936);
  EXPECT_FLOAT_EQ(SlotMenuPlacement::takeMenuX(-5, 64, 1000), 0);

  // Above the slot while it fits, else below with the triangle on top.
  auto above = SlotMenuPlacement::vertical(100, 64, 10, 918);
  EXPECT_TRUE(above.above);
  EXPECT_FLOAT_EQ(above.menuY, 100 + 64 + 10 + 2);
  // The triangle's y is relative to the menu: its height of 10 and a gap of 2 below the menu's
  // lower edge.
  EXPECT_FLOAT_EQ(above.triangleY, -12);
  // Above, the menu would start at 876 and end at 940, beyond the stage's 918, so it opens below.
  auto below = SlotMenuPlacement::vertical(800, 64, 10, 918);
  EXPECT_FALSE(below.above);
  EXPECT_FLOAT_EQ(below.menuY, 800 - 10 - 64 - 2);
  EXPECT_FLOAT_EQ(below.triangleY, 66);
  // Neither side has room: above would end at 190 of 120 and below would start at -26. The menu
  // stays below and is lifted to 2.
  EXPECT_FLOAT_EQ(SlotMenuPlacement::vertical(50, 64, 10, 120).menuY, 2);
}

class SlotMenus : public ::testing::Test {
 protected:
  // The platform has to be handed to the fixture when it is built, so a test for touch devices
  // needs a derived class that passes another type.
  explicit SlotMenus(fw::ApplicationType type = fw::ApplicationType::Desktop) : fixture(type) {
    fixture.settings.setTileSize(64);
    fixture.settings.setPlayerPosition(100, 100, 7);
    fixture.loadGeneratedPack();
  }
  GameUI& hud() { return fixture.makeHud(); }
  SlotMenu& menu() { return *hud().slotMenu(); }
  // The menu's cells (groups), left to right.
  std::vector<fw::Group*> cells() {
    std::vector<fw::Group*> out;
    for (const auto& child : menu().menuGroup()->getChildren()) {
      if (auto* g = dynamic_cast<fw::Group*>(child.get())) out.push_back(g);
    }
    return out;
  }
  float triangleHeight() const { return static_cast<float>(Assets::getTriangleMarker()->getHeight()); }
  HudFixture fixture;
};

TEST_F(SlotMenus, CellsByKindOfSlotAndWhatLiesUnderfoot) {
  hud().setSlot(1, HudFixture::generatedSprite(1), 0);
  hud().setSkillSlot(101, HudFixture::generatedSprite(2), 0, 0);
  struct Case {
    const char* what;
    int slot;
    bool groundItem;
    std::vector<SlotMenu::Action> actions;
  };
  // An item slot offers dropping only while nothing lies underfoot. A skill slot offers it either
  // way.
  const Case cases[] = {
      {"item slot with an item underfoot", 1, true, {SlotMenu::kLook, SlotMenu::kUse}},
      {"item slot, nothing underfoot", 1, false, {SlotMenu::kDrop, SlotMenu::kLook, SlotMenu::kUse}},
      {"skill slot", 101, true, {SlotMenu::kDrop, SlotMenu::kLook, SlotMenu::kUse}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture.world.groundItems().clear();
    if (c.groundItem) fixture.world.groundItems()[fixture.settings.getPlayerPosition()] = 5;
    fw::Vector2 at = hud().slotBar()->slotButton(c.slot)->localToStageCoordinates({0, 0});
    hud().openSlotMenu(c.slot, at.x, at.y);
    ASSERT_TRUE(hud().isSlotMenuOpen());
    EXPECT_EQ(menu().actionsFor(c.slot), c.actions);
    // One cell more than there are actions: the first cell comes on top of them and repeats the
    // use action when tapped.
    EXPECT_EQ(cells().size(), c.actions.size() + 1);
    EXPECT_EQ(menu().menuGroup()->getWidth(), 64 * static_cast<float>(c.actions.size() + 1));
    hud().closeSlotMenu();
    fixture.act(0.25f);
    EXPECT_FALSE(hud().isSlotMenuOpen());
  }
  // An empty slot has no menu.
  hud().openSlotMenu(2, 0, 0);
  EXPECT_FALSE(hud().isSlotMenuOpen());
}

TEST_F(SlotMenus, AMenuAtTheTopEdgeOpensBelowWithTheTriangleOnTop) {
  hud().setSlot(9, HudFixture::generatedSprite(1), 0);
  // The position is passed in by the caller, so y 900 puts the menu at the top edge without moving
  // the slot itself.
  hud().openSlotMenu(9, 1402, 900);
  fw::Group* group = menu().menuGroup();
  EXPECT_FLOAT_EQ(group->getY(), 900 - triangleHeight() - 64 - 2);
  EXPECT_FLOAT_EQ(menu().triangle()->getY(), 66);
  // Kept on the stage at its right edge.
  EXPECT_FLOAT_EQ(group->getX() + group->getWidth(), 1468);
}

TEST_F(SlotMenus, ACellTapSendsOneRequestRestoresTheSlotAndFades) {
  SlotWire wire(fixture);
  ASSERT_TRUE(wire.ready());
  hud().setSlot(3, HudFixture::generatedSprite(1), 0);
  fw::ImageButton& slot = *hud().slotBar()->slotButton(3);
  // The slot's normal background, kept to see it come back after it was swapped for the active
  // grid cell.
  const auto up = slot.getStyle().up;
  struct Case {
    size_t cell;
    Payloads sent;
  };
  // Cells 1 to 3 are drop, look and use in the order of the actions; nothing lies underfoot, so
  // dropping is offered. Cell 0 sends the same request as use.
  const Case cases[] = {{0, {{120, 3}}}, {1, {{111, 3}}}, {2, {{131, 3}}}, {3, {{120, 3}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    fw::Vector2 at = slot.localToStageCoordinates({0, 0});
    hud().openSlotMenu(3, at.x, at.y);
    EXPECT_EQ(slot.getStyle().up, Assets::getGridCellActive());
    fixture.act(0.25f);
    fixture.tapCentreOf(*cells()[c.cell]);
    EXPECT_EQ(wire.sent(), c.sent);
    // The slot's look returns with the tap itself, not at the end of the fade.
    EXPECT_EQ(slot.getStyle().up, up);
    EXPECT_TRUE(hud().isSlotMenuOpen());
    fixture.act(0.1f);
    EXPECT_TRUE(hud().isSlotMenuOpen());
    EXPECT_LT(menu().menuGroup()->getColor().a, 1);
    fixture.act(0.15f);
    EXPECT_FALSE(hud().isSlotMenuOpen());
  }
  // The take menu's one cell takes into the slot.
  fixture.world.groundItems()[fixture.settings.getPlayerPosition()] = 5;
  hud().openTakeMenu(6, 1274, 262);
  fixture.act(0.25f);
  // The triangle and the single cell; the cell was added last.
  ASSERT_EQ(menu().menuGroup()->getChildren().size(), 2u);
  fixture.tapCentreOf(*menu().menuGroup()->getChildren().back());
  EXPECT_EQ(wire.sent(), (Payloads{{110, 6}}));
}

TEST_F(SlotMenus, OpeningWhileAnotherFadesKeepsTheNewOne) {
  hud().setSlot(1, HudFixture::generatedSprite(1), 0);
  hud().setSlot(2, HudFixture::generatedSprite(1), 0);
  hud().openSlotMenu(1, 100, 100);
  hud().closeSlotMenu();
  hud().openSlotMenu(2, 200, 100);
  // Longer than the fade of the first menu. Its end must not remove the menu that was opened for
  // slot 2 in the meantime.
  fixture.act(0.3f);
  ASSERT_TRUE(hud().isSlotMenuOpen());
  EXPECT_EQ(menu().openSlot(), 2);
}

class PhoneSlotMenus : public SlotMenus {
 protected:
  PhoneSlotMenus() : SlotMenus(fw::ApplicationType::iOS) {}
};

TEST_F(PhoneSlotMenus, CellsGrowWithTheZoomOnTouchDevices) {
  ASSERT_FLOAT_EQ(fixture.settings.getZoomFactor(), 1.4f);
  hud().setSlot(1, HudFixture::generatedSprite(1), 0);
  hud().openSlotMenu(1, 100, 100);
  // 64 x 1.4 = 89.6. With nothing underfoot there are three actions and the first cell, hence four
  // cells in the width below.
  for (fw::Group* cell : cells()) EXPECT_FLOAT_EQ(cell->getWidth(), 89.6f);
  EXPECT_FLOAT_EQ(menu().menuGroup()->getWidth(), 89.6f * 4);
}

}  // namespace
}  // namespace velmar::test
