/*
 * Checks the slot bar in three ways: the ids and drawables it holds after HUD calls, the requests
 * that pointer input and hotkeys send, and the cooldowns that disable skill buttons over time.
 * Backpack slots are 1 to 9, equipment slots 10 to 17 and skill slots 101 and 102. Time passes
 * only through fixture.act(), which runs the stage's actions, so holds, fades and cooldowns end at
 * exact points. Drawing is checked through the draw calls that the fixture's batch records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "SlotWire.h"
#include "assets/Assets.h"
#include "assets/ItemLoader.h"
#include "framework/core/Log.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "hud/slots/BadgeSlotDrawable.h"
#include "hud/slots/CooldownOverlay.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenu.h"
#include "ui/GameMenuOverlay.h"
#include "ui/UiAssets.h"

namespace velmar::test {
namespace {

class Slots : public ::testing::Test {
 protected:
  Slots() {
    fixture.settings.setTileSize(64);
    fixture.settings.setPlayerPosition(100, 100, 7);
    fixture.loadGeneratedPack();
  }
  // Used as a plain accessor: repeated calls give the same HUD, and the tests rely on its state
  // lasting from one call to the next.
  GameUI& hud() { return fixture.makeHud(); }
  SlotBar& slots() { return *hud().slotBar(); }
  static int item(int si) { return HudFixture::generatedSprite(si); }
  std::vector<int> sixteen(int id) const { return std::vector<int>(16, id); }
  // The button's style keeps the drawable alive. A raw pointer is enough to compare identity or
  // type, but it should not be kept across a change of the slot.
  fw::Drawable* itemUp(int slot) { return slots().slotButton(slot)->getStyle().imageUp.get(); }

  HudFixture fixture;
};

TEST_F(Slots, TheDesktopLayoutPlacesSlotsInTheInterfacePanel) {
  SlotBar& s = slots();
  struct Place {
    const char* what;
    fw::Actor* actor;
    float x, y;
  };
  const Place places[] = {
      {"skill 101", s.slotButton(101), 1306, 196},  {"skill 102", s.slotButton(102), 1370, 196},
      {"backpack 1", s.slotButton(1), 1274, 390},   {"backpack 9", s.slotButton(9), 1402, 262},
      {"weapon", s.slotButton(10), 1338, 130},      {"helmet", s.slotButton(11), 1274, 130},
      {"cape", s.slotButton(17), 1338, 66},         {"inventory", s.inventoryButton(), 1338, 2},
      {"outfit portrait", s.outfitPortrait(), 1338, 66},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    ASSERT_NE(p.actor, nullptr);
    EXPECT_EQ(HudFixture::bounds(*p.actor), (ActorBounds{p.x, p.y, 64, 64}));
  }
}

TEST_F(Slots, AllSlotsFillsSixteenAndLeavesTheSeventeenth) {
  SlotBar& s = slots();
  hud().setSlot(17, item(1), 0);
  ASSERT_EQ(s.idAt(17), item(1));
  // Kept to show that the array update leaves slot 17 alone entirely: not just its id but the very
  // same drawable must remain.
  fw::Drawable* cape = s.equipmentItemImage(17)->getDrawable().get();

  // The arrays cover slots 1 to 16, index 0 being slot 1. Slot 17 can be set only by itself.
  hud().applySlotArrays(sixteen(item(2)), std::vector<int>(16, 0));
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(s.idAt(slot), item(2)) << slot;
  EXPECT_EQ(s.idAt(17), item(1));
  EXPECT_EQ(s.equipmentItemImage(17)->getDrawable().get(), cape);
  EXPECT_NE(dynamic_cast<BadgeSlotDrawable*>(itemUp(1)), nullptr);

  // Wrong lengths do nothing.
  for (size_t length : {0u, 15u, 17u}) {
    hud().applySlotArrays(std::vector<int>(length, item(3)), std::vector<int>(length, 0));
    EXPECT_EQ(s.idAt(1), item(2)) << length;
  }
}

// The two kinds of slot treat an id without a loaded item differently. A backpack slot keeps the
// id 9999 and shows its default picture, while an equipment slot falls back to id 0 and loses its
// picture.
TEST_F(Slots, AnUnknownItemLooksEmptyInTheBackpackAndEmptiesAnEquipmentSlot) {
  SlotBar& s = slots();
  hud().setSlot(3, 9999, 2);
  EXPECT_EQ(s.idAt(3), 9999);
  EXPECT_EQ(itemUp(3), s.defaultItemUp(3).get());
  hud().setSlot(12, item(1), 0);
  hud().setSlot(12, 9999, 0);
  EXPECT_EQ(s.idAt(12), 0);
  EXPECT_EQ(s.equipmentItemImage(12)->getDrawable(), nullptr);

  // A known equipment item is centred at its frame's size.
  hud().setSlot(12, item(1), 0);
  // The cell of slot 12 starts at x 1402, y 66. A frame of 32 in a cell of 64 leaves (64 - 32) / 2
  // = 16 on each side.
  EXPECT_EQ(HudFixture::bounds(*s.equipmentItemImage(12)), (ActorBounds{1274 + 128 + 16, 66 + 16, 32, 32}));
  hud().clearSlot(12);
  EXPECT_EQ(s.idAt(12), 0);
  EXPECT_EQ(s.equipmentItemImage(12)->getDrawable(), nullptr);
  // Slots 0 and 18 lie just outside the range 1 to 17, and setting them must do no harm. Setting
  // id 0 on a real slot leaves it empty.
  hud().setSlot(0, item(1), 0);
  hud().setSlot(18, item(1), 0);
  hud().setSlot(4, 0, 0);
  EXPECT_EQ(s.idAt(4), 0);
}

TEST_F(Slots, TheFirstFreeBackpackSlotIsNeverAnEquipmentSlot) {
  EXPECT_EQ(hud().firstFreeBackpackSlot(), 1);
  std::vector<int> ids(16, 0);
  for (int i = 0; i < 9; ++i) ids[i] = item(1);
  hud().applySlotArrays(ids, std::vector<int>(16, 0));
  // 0 means that no backpack slot is free, although slots 10 to 16 are empty here.
  EXPECT_EQ(hud().firstFreeBackpackSlot(), 0);
  hud().clearSlot(7);
  EXPECT_EQ(hud().firstFreeBackpackSlot(), 7);
}

TEST_F(Slots, BadgesDrawTheirIconInTheCellCorner) {
  const auto& icons = UiAssets::symbolIcons();
  // The cases below index the icons up to 24, so a shorter list has to stop the test here.
  ASSERT_GT(icons.size(), 24u);
  const fw::TextureRegion& frame = *Assets::getItemLoader()->getItem(item(1))->getFrameAt(0);
  struct Case {
    int badge;
    float cell;
    int region;  // -1: no icon
    float side;
  };
  // Badges 3, 2 and 4 map to icons 22, 23 and 24; 1 and 5 have none. The side is 0.42 of the cell,
  // 26.88 for 64, but at least 9: a cell of 16 would give 6.72. A cell of 0 falls back to the
  // drawn width, 0.42 x 40 = 16.8.
  const Case cases[] = {{1, 64, -1, 0}, {5, 64, -1, 0}, {3, 64, 22, 26.88f}, {2, 64, 23, 26.88f},
                        {4, 16, 24, 9}, {3, 0, 22, 0.42f * 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("badge " + std::to_string(c.badge) + " cell " + std::to_string(c.cell));
    BadgeSlotDrawable drawable(&frame, c.badge, c.cell);
    fixture.batch->clearRecords();
    fixture.batch->begin();
    drawable.draw(*fixture.batch, 100, 200, 40, 50);
    fixture.batch->end();
    const auto& draws = fixture.batch->draws();
    ASSERT_EQ(draws.size(), c.region < 0 ? 1u : 2u);
    // The item is drawn 1 in from the left edge and 2 narrower than the area of 40.
    EXPECT_FLOAT_EQ(draws[0].info.width, 38);
    EXPECT_FLOAT_EQ(draws[0].info.x, 101);
    if (c.region < 0) continue;
    const fw::TextureRegion& icon = icons[static_cast<size_t>(c.region)];
    const auto& d = draws[1].info;
    EXPECT_FLOAT_EQ(d.u, icon.getU());
    EXPECT_FLOAT_EQ(d.v, icon.getV());
    EXPECT_NEAR(d.width, c.side, 1e-4);
    const float cell = c.cell > 0 ? c.cell : 40;
    // The cell is centred on the drawn area, whose middle is (120, 225), and the icon sits in its
    // lower right corner. For a cell of 64 that gives x = 120 + 32 - 26.88 = 125.12 and y = 225 -
    // 32 + 1 = 194.
    EXPECT_NEAR(d.x, 100 + 20 + cell / 2 - c.side, 1e-4);
    EXPECT_NEAR(d.y, 200 + 25 - cell / 2 + 1, 1e-4);
  }
  EXPECT_FLOAT_EQ(BadgeSlotDrawable::iconSide(64), 26.88f);
  EXPECT_FLOAT_EQ(BadgeSlotDrawable::iconSide(16), 9);
}

// --- pointer input over loopback ---

class SlotInput : public Slots {
 protected:
  // The base constructor has already loaded the pack and set the player's position when the wire
  // is built.
  SlotInput() : wire(fixture) {}
  fw::Vector2 centreOf(int slot) {
    fw::Actor* b = slots().slotButton(slot);
    return b->localToStageCoordinates({b->getWidth() / 2, b->getHeight() / 2});
  }
  // Input counts y from the top and the stage from the bottom, hence 918 - y. The centre of slot 1
  // at stage (1306, 422) is pressed at input (1306, 496).
  void press(int slot, int button = 0) {
    fw::Vector2 at = centreOf(slot);
    fixture.app->getInput().touchDown(static_cast<int>(at.x), static_cast<int>(918 - at.y), 0, button);
  }
  // dx is measured from the slot's centre, not from the last pointer position, so release() needs
  // the same dx to lift the pointer where it was moved to.
  void moveBy(int slot, float dx) {
    fw::Vector2 at = centreOf(slot);
    fixture.app->getInput().touchDragged(static_cast<int>(at.x + dx), static_cast<int>(918 - at.y), 0);
  }
  void release(int slot, float dx = 0, int button = 0) {
    fw::Vector2 at = centreOf(slot);
    fixture.app->getInput().touchUp(static_cast<int>(at.x + dx), static_cast<int>(918 - at.y), 0, button);
  }
  // Writes straight into the world's ground items, keyed by the player's position; no server
  // message is involved.
  void dropItemUnderPlayer() { fixture.world.groundItems()[fixture.settings.getPlayerPosition()] = item(0); }

  SlotWire wire;
};

TEST_F(SlotInput, HoldsTapsAndTheSecondaryButton) {
  ASSERT_TRUE(wire.ready());
  hud().setSlot(2, item(1), 0);
  struct Case {
    const char* what;
    float hold;
    float drag;
    int button;
    Payloads sent;
    bool menu;
  };
  // The cases bracket two limits: a hold opens the menu somewhere between 0.6 and 0.8 s, and a
  // drag cancels the hold somewhere between 19 and 21 pixels.
  const Case cases[] = {
      {"hold 0.6 s: a tap uses", 0.6f, 0, 0, {{120, 2}}, false},
      {"hold 0.8 s: the menu, the release sends nothing", 0.8f, 0, 0, {}, true},
      // Released over the slot, the touch is still a tap.
      {"a 21-pixel drag cancels the hold", 1.0f, 21, 0, {{120, 2}}, false},
      {"a 19-pixel drag keeps it", 0.8f, 19, 0, {}, true},
      {"the secondary button opens at once", 0, 0, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    press(2, c.button);
    // The move must come before the time passes, or the hold would already have opened the menu.
    if (c.drag != 0) moveBy(2, c.drag);
    fixture.act(c.hold);
    EXPECT_EQ(hud().isSlotMenuOpen(), c.menu);
    release(2, c.drag, c.button);
    EXPECT_EQ(wire.sent(), c.sent);
    if (hud().isSlotMenuOpen()) {
      // A touch on a slot while the menu is open only closes it.
      press(2);
      release(2);
      // Lets the menu's fade end, so that the next case starts with no menu open.
      fixture.act(0.3f);
      EXPECT_FALSE(hud().isSlotMenuOpen());
      EXPECT_EQ(wire.sent(), Payloads{});
    }
  }
}

TEST_F(SlotInput, TapsOnEmptySlotsTakeOnlyWhereThereIsSomethingToTake) {
  ASSERT_TRUE(wire.ready());
  fixture.tapCentreOf(*slots().slotButton(5));
  EXPECT_EQ(wire.sent(), Payloads{});
  fixture.tapCentreOf(*slots().slotButton(102));
  // An empty skill slot sends its request even with nothing underfoot, whereas the empty backpack
  // slot above stays silent until an item lies there.
  EXPECT_EQ(wire.sent(), (Payloads{{110, 102}}));
  dropItemUnderPlayer();
  fixture.tapCentreOf(*slots().slotButton(5));
  EXPECT_EQ(wire.sent(), (Payloads{{110, 5}}));
  fixture.tapCentreOf(*slots().inventoryButton());
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 118, 0, 0, 0}}));
}

TEST_F(SlotInput, ALongPressOnAnEmptySlotTakesOrOpensTheTakeMenu) {
  ASSERT_TRUE(wire.ready());
  press(102);
  fixture.act(0.8f);
  release(102);
  // One request in all: the hold sends it or the release does, but not both.
  EXPECT_EQ(wire.sent(), (Payloads{{110, 102}}));
  EXPECT_FALSE(hud().isSlotMenuOpen());
  press(4);
  fixture.act(0.8f);
  release(4);
  EXPECT_FALSE(hud().isSlotMenuOpen());
  dropItemUnderPlayer();
  press(4);
  fixture.act(0.8f);
  release(4);
  ASSERT_TRUE(hud().isSlotMenuOpen());
  EXPECT_EQ(hud().slotMenu()->openSlot(), 4);
  // Opening the take menu sends nothing by itself, and the release that ends the hold must not
  // count as a tap that takes.
  EXPECT_EQ(wire.sent(), Payloads{});
}

TEST_F(SlotInput, HotkeysUseOrTakeUnlessBlockedOrShopping) {
  ASSERT_TRUE(wire.ready());
  hud().setSlot(1, item(1), 0);
  // Of these four calls just the first may send: slot 2 is empty with nothing underfoot, and 0 and
  // 10 lie outside the backpack's 1 to 9.
  hud().useBackpackSlot(1);
  hud().useBackpackSlot(2);
  hud().useBackpackSlot(0);
  hud().useBackpackSlot(10);
  EXPECT_EQ(wire.sent(), (Payloads{{120, 1}}));
  dropItemUnderPlayer();
  hud().useBackpackSlot(2);
  EXPECT_EQ(wire.sent(), (Payloads{{110, 2}}));
  hud().setHudBlocked(true);
  hud().useBackpackSlot(1);
  hud().setHudBlocked(false);
  EXPECT_EQ(wire.sent(), Payloads{});
  hud().openSlotMenu(1, 100, 100);
  // With a menu open the hotkey closes it and uses nothing, although slot 1 holds an item.
  hud().useBackpackSlot(1);
  EXPECT_EQ(wire.sent(), Payloads{});
  fixture.act(0.3f);
  EXPECT_FALSE(hud().isSlotMenuOpen());
}

TEST_F(SlotInput, EscapeWhileAMenuIsOpenOnlyClosesIt) {
  hud().setSlot(1, item(1), 0);
  hud().openSlotMenu(1, 100, 100);
  // The return value says the key was dealt with here, so the game menu must not open as well.
  EXPECT_TRUE(hud().handleEscape());
  fixture.act(0.3f);
  EXPECT_FALSE(hud().isSlotMenuOpen());
  EXPECT_FALSE(GameMenuOverlay::isShowing());
}

// --- skill cooldowns ---

TEST_F(Slots, ASkillCooldownHoldsItsButtonAndANewOneReplacesThePendingEnd) {
  fw::ImageButton& skill = *slots().slotButton(101);
  // The last argument is the cooldown in milliseconds. The checks at 2.4 s and 2.6 s lie on either
  // side of its end at 2.5 s.
  hud().setSkillSlot(101, item(1), 0, 2500);
  EXPECT_EQ(slots().idAt(101), item(1));
  fixture.act(2.4f);
  EXPECT_TRUE(skill.isDisabled());
  fixture.act(0.2f);
  EXPECT_FALSE(skill.isDisabled());

  hud().setSkillSlot(101, item(1), 0, 2500);
  fixture.act(1.0f);
  // A cooldown of 0 frees the button at once, though the earlier one still had 1.5 s to run.
  hud().setSkillSlot(101, item(1), 0, 0);
  EXPECT_FALSE(skill.isDisabled());

  // A second cooldown of 3 s at 1 s holds the button until 4 s.
  hud().setSkillSlot(101, item(1), 0, 2500);
  fixture.act(1.0f);
  hud().setSkillSlot(101, item(1), 0, 3000);
  // This is 3.9 s after the first call. The first end, due at 2.5 s, would have freed the button
  // by now had it not been replaced.
  fixture.act(2.9f);
  EXPECT_TRUE(skill.isDisabled());
  fixture.act(0.2f);
  EXPECT_FALSE(skill.isDisabled());

  // Clearing drops the pending end and frees the button.
  hud().setSkillSlot(102, item(2), 0, 2000);
  hud().clearSkillSlot(102);
  EXPECT_FALSE(slots().slotButton(102)->isDisabled());
  EXPECT_EQ(slots().idAt(102), 0);
  // The pending end is an action on the button itself, so a button without actions has nothing
  // left that could fire later.
  EXPECT_FALSE(slots().slotButton(102)->hasActions());
  hud().setSkillSlot(102, 0, 0, 0);
  EXPECT_EQ(slots().idAt(102), 0);
}

TEST_F(Slots, CooldownOverlaysByKind) {
  fw::ImageButton& skill = *slots().slotButton(101);
  struct Case {
    int kind, value;
    bool overlay;
    bool disabled;
    float fraction;
  };
  // Kinds 1 and 4 run for value seconds and disable the button, 1 starting empty and 4 starting
  // full. Kind 5 shows value as a percentage, capped at 1 (250 gives 1, 40 gives 0.4), and leaves
  // the button usable. Kind 2 removes the overlay. The cases run in order on one button, so each
  // also replaces what the one before it left behind.
  const Case cases[] = {{1, 2, true, true, 0}, {4, 2, true, true, 1},   {5, 250, true, false, 1},
                        {5, 40, true, false, 0.4f}, {2, 9, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " value " + std::to_string(c.value));
    hud().showSlotCooldown(101, c.kind, c.value);
    CooldownOverlay* overlay = slots().cooldownOverlay(101);
    ASSERT_EQ(overlay != nullptr, c.overlay);
    EXPECT_EQ(skill.isDisabled(), c.disabled);
    if (!overlay) continue;
    EXPECT_EQ(overlay->getParent(), &skill);
    EXPECT_EQ(HudFixture::bounds(*overlay).width, 60);
    // For a cell of 64 the share of the cell wins: 64 x 0.08 = 5.12, below the limit of 6.
    EXPECT_FLOAT_EQ(overlay->getHeight(), std::min(6.0f, 64 * 0.08f));
    EXPECT_NEAR(overlay->fraction(), c.fraction, 1e-5);
    // Last among the children, so it is drawn over the button's picture.
    EXPECT_EQ(skill.getChildren().back().get(), overlay);
  }
  // A timed overlay ends by itself while the stage acts.
  hud().showSlotCooldown(101, 1, 1);
  fixture.act(0.5f);
  EXPECT_NEAR(slots().cooldownOverlay(101)->fraction(), 0.5f, 0.02f);
  fixture.act(0.55f);
  EXPECT_EQ(slots().cooldownOverlay(101), nullptr);
  EXPECT_FALSE(skill.isDisabled());

  // An overlay's end does not free a button its skill cooldown still holds.
  hud().setSkillSlot(101, item(1), 0, 3000);
  // The overlay ends at 1 s and the skill cooldown at 3 s. The button must stay disabled at 1.1 s,
  // also when a kind 5 overlay arrives, and come free by 3.1 s.
  hud().showSlotCooldown(101, 4, 1);
  fixture.act(1.1f);
  EXPECT_TRUE(skill.isDisabled());
  hud().showSlotCooldown(101, 5, 50);
  EXPECT_TRUE(skill.isDisabled());
  fixture.act(2.0f);
  EXPECT_FALSE(skill.isDisabled());

  // Slots without skill buttons are ignored.
  hud().showSlotCooldown(5, 1, 3);
  EXPECT_EQ(slots().cooldownOverlay(5), nullptr);
}

TEST_F(Slots, AnUnknownCooldownKindIsLoggedAfterTheOldOverlayGoes) {
  struct Sink : fw::LogSink {
    void write(const fw::LogRecord& record) override { lines.push_back(record.tag + ": " + record.text); }
    std::vector<std::string> lines;
  };
  auto sink = std::make_shared<Sink>();
  auto previous = fw::Log::setSink(sink);
  hud().showSlotCooldown(102, 4, 5);
  hud().showSlotCooldown(102, 3, 5);
  // The old sink goes back before the checks, because a failed ASSERT leaves the test at once and
  // would otherwise leave this one installed.
  fw::Log::setSink(previous);
  EXPECT_EQ(slots().cooldownOverlay(102), nullptr);
  EXPECT_FALSE(slots().slotButton(102)->isDisabled());
  ASSERT_FALSE(sink->lines.empty());
  EXPECT_EQ(sink->lines.back(), "GameUI: CooldownType inválido: 3");
}

TEST_F(Slots, ABarThatGoesTakesItsButtonsOffTheStageWithTheirPendingEnds) {
  // A second bar on the HUD's stage, gone while its skill cooldown and
  // timed overlay are still running: the stage acting on must not reach it.
  auto bar = std::make_unique<SlotBar>(hud(), fixture.stage(), fixture.settings, hud().whitePixel());
  // After bar.reset() these two pointers serve for comparing addresses only and must not be
  // dereferenced.
  fw::ImageButton* skill = bar->slotButton(101);
  fw::ImageButton* backpack = bar->slotButton(1);
  bar->setSkillSlot(101, item(1), 1000);
  bar->addFillingCooldown(102, fw::Color(1, 0, 0, 1), 1);
  ASSERT_EQ(skill->getStage(), &fixture.stage());
  bar.reset();

  const auto& actors = fixture.stage().getActors();
  for (fw::Actor* gone : {static_cast<fw::Actor*>(skill), static_cast<fw::Actor*>(backpack)}) {
    EXPECT_EQ(std::find_if(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == gone; }),
              actors.end());
  }
  // Runs past both ends, each due at 1 s. An action still tied to the bar that is gone would touch
  // freed memory here.
  fixture.act(1.5f);
  EXPECT_EQ(slots().idAt(101), 0);
}

TEST_F(Slots, OverlaysDrawAFramedBarWithTheWhitePixel) {
  hud().showSlotCooldown(101, 5, 25);
  CooldownOverlay& overlay = *slots().cooldownOverlay(101);
  fixture.batch->clearRecords();
  fixture.batch->begin();
  overlay.draw(*fixture.batch, 0.5f);
  fixture.batch->end();
  const auto& draws = fixture.batch->draws();
  // Four strips form the frame, then come the grey background and the green fill. The parent alpha
  // of 0.5 shows in the last two, while the frame stays opaque.
  ASSERT_EQ(draws.size(), 6u);
  const float w = overlay.getWidth(), h = overlay.getHeight();
  EXPECT_EQ(draws[0].color, fw::Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(draws[0].info.width, w + 2);
  EXPECT_FLOAT_EQ(draws[3].info.x, 2 + w);
  EXPECT_EQ(draws[4].color, fw::Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(draws[4].info.height, h);
  EXPECT_EQ(draws[5].color, fw::Color(0, 1, 0, 0.5f));
  // 25 % of the width of 60 is 15.
  EXPECT_FLOAT_EQ(draws[5].info.width, w * 0.25f);
  for (const auto& d : draws) EXPECT_EQ(d.info.texture, hud().whitePixel().get());
}

}  // namespace
}  // namespace velmar::test
