/*
 * Checks the touch HUD's direction pad: when it is shown, where it sits, what gives way to it and
 * which codes it sends. Each test makes a HUD whose pad actions record into sent and stops, then
 * drives it by tapping or toggling, by relayout, by opening a shop, or by touches on the pad. The
 * same flag acts differently by orientation: in landscape the toggle decides whether the pad
 * shows, while upright it shows regardless. The last tests follow a touch from the listener or the
 * stage input to the recorded codes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/Drawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"
#include "hud/frame/TopButtons.h"
#include "hud/slots/SlotBar.h"
#include "hud/touch/DirectionPad.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar::test {
namespace {

constexpr float kTolerance = 0.01f;
// 3 x 103.125 + 2 x 2.
constexpr float kO = 313.375f;  // three slots in landscape at tile 64
constexpr float kM = 1.611328125f;

class MobileGameUIPad : public ::testing::Test {
 protected:
  MobileGameUIPad() : fixture(fw::ApplicationType::iOS, 1334, 750) { fixture.settings.setTileSize(64); }

  MobileGameUI& hud(bool withAtlas = true) {
    if (withAtlas) fixture.givePadAtlas();
    MobileGameUI& ui = fixture.makeTouchHud();
    // These actions replace sending steps and stopping the walk, so a test can count exactly what
    // the pad asks for.
    ui.setDirectionPadActions([this](int code) { sent.push_back(code); }, [this] { ++stops; });
    return ui;
  }

  void expectBounds(const fw::Actor* actor, const char* name, float x, float y, float width, float height) {
    ASSERT_NE(actor, nullptr) << name;
    // The bounds carry the unscaled size: a slot button reports 64 although its scale of 1.611
    // draws it 103.125 wide.
    const ActorBounds b = HudFixture::bounds(*actor);
    EXPECT_NEAR(b.x, x, kTolerance) << name;
    EXPECT_NEAR(b.y, y, kTolerance) << name;
    EXPECT_NEAR(b.width, width, kTolerance) << name;
    EXPECT_NEAR(b.height, height, kTolerance) << name;
  }

  static bool padShown(MobileGameUI& ui) {
    // The group is null as long as no pad has been made, which counts as not shown.
    fw::Group* pad = ui.directionPad().group();
    return pad != nullptr && pad->isVisible();
  }

  // True needs each of the stacks 10 to 17 visible and open to touch, plus the inventory button
  // and the portrait. One missing piece is enough for false, so false does not say that the whole
  // set is hidden.
  static bool equipmentShown(MobileGameUI& ui) {
    SlotBar& slots = *ui.slotBar();
    for (int slot = 10; slot <= 17; ++slot) {
      fw::Group* stack = slots.equipmentStack(slot);
      if (stack == nullptr || !stack->isVisible() || stack->getTouchable() == fw::Touchable::disabled) return false;
    }
    return slots.inventoryButton()->isVisible() && slots.outfitPortrait()->isVisible();
  }

  // The region x of the face the pad shows (0: face, 128: second face).
  static int faceRegionX(MobileGameUI& ui) {
    auto* drawable = dynamic_cast<fw::TextureRegionDrawable*>(ui.directionPad().face()->getDrawable().get());
    // -1 matches neither face, so a drawable of another kind fails the comparison instead of
    // passing for the first face.
    return drawable == nullptr ? -1 : drawable->getRegion().getRegionX();
  }

  HudFixture fixture;
  std::vector<int> sent;
  int stops = 0;
};

TEST_F(MobileGameUIPad, TheToggleSwapsTheEquipmentForThePadInTheGridColumn) {
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  // Off: the equipment keeps the grid column and the toggle sits between the skills.
  EXPECT_FALSE(padShown(ui));
  EXPECT_TRUE(equipmentShown(ui));
  expectBounds(ui.slotBar()->equipmentStack(10), "slot 10", 109.125f, 214.25f, 64, 64);
  fw::ImageButton* toggle = ui.padToggleButton();
  ASSERT_NE(toggle, nullptr);
  // The middle cell of the right column: 1016.625 + 105.125 = 1121.75.
  expectBounds(toggle, "toggle", 1121.75f, 4, 64, 64);
  EXPECT_NEAR(toggle->getScaleX(), kM, kTolerance);
  EXPECT_EQ(toggle->getColor(), fw::Color(1, 1, 1, 1));

  // No relayout call follows the tap, so the toggle itself has to swap the column's contents.
  fixture.tapCentreOf(*toggle);
  EXPECT_TRUE(ui.isDirectionPadEnabled());
  EXPECT_TRUE(padShown(ui));
  EXPECT_FALSE(equipmentShown(ui));
  expectBounds(ui.directionPad().group(), "pad", 4, 4, kO, kO);
  expectBounds(ui.directionPad().touchArea(), "touch area", 4, 4, kO, kO);
  EXPECT_EQ(faceRegionX(ui), 0);
  EXPECT_FLOAT_EQ(ui.directionPad().face()->getColor().a, 1);
  // The green tint marks the toggle as on; off, it is plain white.
  EXPECT_EQ(toggle->getColor(), fw::Color(0.55f, 1, 0.55f, 1));

  fixture.tapCentreOf(*toggle);
  EXPECT_FALSE(ui.isDirectionPadEnabled());
  EXPECT_FALSE(padShown(ui));
  EXPECT_TRUE(equipmentShown(ui));
}

TEST_F(MobileGameUIPad, WithTheJoystickOutsideThePadSitsOnTheMapSideTranslucent) {
  fixture.settings.setJoystickOutsideHud(true);
  struct Case {
    bool mirrored;
    // Plain, the pad starts 4 to the right of the left panel: 321.375 + 4. Mirrored, it ends 4
    // short of the right panel, which puts it at 695.25.
    float padX;
  } cases[] = {{false, 325.375f}, {true, 1334 - 321.375f - kO - 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirrored ? "mirrored" : "plain");
    // Each case builds its own HUD, so the mirrored setting is in place before the HUD is made.
    HudFixture local(fw::ApplicationType::iOS, 1334, 750);
    local.settings.setTileSize(64);
    local.settings.setJoystickOutsideHud(true);
    local.settings.setLandscapeHudMirrored(c.mirrored);
    local.givePadAtlas();
    MobileGameUI& ui = local.makeTouchHud();
    ui.toggleDirectionPad();
    EXPECT_TRUE(padShown(ui));
    EXPECT_TRUE(equipmentShown(ui));
    expectBounds(ui.directionPad().group(), "pad", c.padX, 4, kO, kO);
    EXPECT_EQ(faceRegionX(ui), 128);
    EXPECT_NEAR(ui.directionPad().face()->getColor().a, 0.72f, 1e-6f);
    // The equipment stays in its column.
    expectBounds(ui.slotBar()->equipmentStack(13), "slot 13", c.mirrored ? 1016.625f : 4, 4, 64, 64);
  }
}

TEST_F(MobileGameUIPad, AnOpenShopOrABlockedHudHidesThePadAndShowsTheEquipment) {
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);
  ui.toggleDirectionPad();
  ASSERT_TRUE(padShown(ui));

  ui.openShopWindow("Depot", 1, 4, 8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(ui.isShopWindowOpen());
  ui.relayout(1334, 750);
  // Wanted differs from enabled: the player's flag stays on, but an open shop overrides it.
  EXPECT_FALSE(ui.isDirectionPadWanted());
  EXPECT_FALSE(padShown(ui));
  EXPECT_TRUE(equipmentShown(ui));
  // The catcher covers the stage; the backpack stays over it and touchable.
  expectBounds(ui.inputCatcher(), "catcher", 0, 0, 1334, 750);
  EXPECT_TRUE(ui.inputCatcher()->isVisible());
  for (int slot = 1; slot <= 9; ++slot) {
    fw::ImageButton* button = ui.slotBar()->slotButton(slot);
    // The higher z-index puts the backpack in front of the catcher, which would otherwise take the
    // touches meant for it.
    EXPECT_GT(button->getZIndex(), ui.inputCatcher()->getZIndex()) << slot;
    EXPECT_EQ(button->getTouchable(), fw::Touchable::enabled) << slot;
  }
  // The buttons that would lead away from the shop take no touch.
  TopButtons& top = *ui.topButtons();
  for (fw::ImageButton* button : {top.menuButton(), top.chatButton(), top.marketplaceButton()}) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTouchable(), fw::Touchable::disabled);
  }
  ui.closeShopWindow();
  ui.relayout(1334, 750);
  // The pad comes back without a second toggle, so closing the shop finds the flag still set.
  EXPECT_TRUE(padShown(ui));

  ui.setHudBlocked(true);
  ui.relayout(1334, 750);
  EXPECT_FALSE(padShown(ui));
  EXPECT_TRUE(equipmentShown(ui));
}

TEST_F(MobileGameUIPad, WithoutTheAtlasThereIsNoPadInEitherOrientation) {
  MobileGameUI& ui = hud(false);
  ui.toggleDirectionPad();
  ui.relayout(1334, 750);
  // The flag is on here, yet without the atlas the pad is not wanted, and the equipment keeps its
  // column instead of leaving it empty.
  EXPECT_FALSE(ui.isDirectionPadWanted());
  EXPECT_FALSE(ui.directionPad().exists());
  EXPECT_TRUE(equipmentShown(ui));
  ui.relayout(750, 1334);
  EXPECT_FALSE(ui.directionPad().exists());
  EXPECT_TRUE(equipmentShown(ui));
}

TEST_F(MobileGameUIPad, UprightThePadShowsWhateverItsFlagAndStaysOverTheShopCatcher) {
  MobileGameUI& ui = hud();
  ui.relayout(1334, 750);  // the toggle exists from the first landscape pass
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "flag on" : "flag off");
    // Toggling only on a difference sets the flag to the wanted value, whatever state the last
    // round left it in.
    if (ui.isDirectionPadEnabled() != enabled) ui.toggleDirectionPad();
    ui.relayout(750, 1334);
    EXPECT_TRUE(padShown(ui));
    // The pad's right edge is 173.5 + 285.25 = 458.75, a gap of 2 before the backpack column at
    // 460.75.
    expectBounds(ui.directionPad().group(), "pad", 173.5f, 4, 285.25f, 285.25f);
    EXPECT_TRUE(equipmentShown(ui));
    EXPECT_FALSE(ui.padToggleButton()->isVisible());
    EXPECT_EQ(ui.padToggleButton()->getTouchable(), fw::Touchable::disabled);
  }
  ui.openShopWindow("Depot", 1, 4, 8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
  ui.relayout(750, 1334);
  fw::Group* pad = ui.directionPad().group();
  EXPECT_TRUE(pad->isVisible());
  EXPECT_GT(pad->getZIndex(), ui.inputCatcher()->getZIndex());
  // The group itself takes no touch; its children, such as the touch area, still do.
  EXPECT_EQ(pad->getTouchable(), fw::Touchable::childrenOnly);
  for (int slot = 10; slot <= 17; ++slot) {
    // Unlike in landscape, where the equipment stays touchable beside an open shop, upright it is
    // switched off.
    EXPECT_EQ(ui.slotBar()->equipmentStack(slot)->getTouchable(), fw::Touchable::disabled) << slot;
  }
}

// The listener the pad's touch area carries.
fw::InputListener& padListener(MobileGameUI& ui) {
  for (const auto& listener : ui.directionPad().touchArea()->getListeners()) {
    if (auto* input = dynamic_cast<fw::InputListener*>(listener.get())) return *input;
  }
  // Throwing ends the test with a clear message, where a null result could not be returned as a
  // reference.
  throw std::logic_error("the pad's touch area has no listener");
}

TEST_F(MobileGameUIPad, CodesOnThePadsTouchArea) {
  MobileGameUI& ui = hud();
  ui.toggleDirectionPad();
  ui.relayout(1334, 750);
  const float half = kO / 2;
  // The dead zone reaches 0.28 x 156.6875, about 43.87, from the centre on both axes.
  const float r = 0.28f * half;
  // The first point at or beyond r from the centre, and the one just inside.
  float edge = half + r;
  // Rounding in half + r can land just below the boundary, so the edge moves up by one float if
  // needed. That makes the pair straddle r with neighbouring float values.
  if (edge - half < r) edge = std::nextafter(edge, 1e9f);
  const float inside = std::nextafter(edge, 0.0f);
  ASSERT_LT(inside - half, r);

  struct Case {
    const char* name;
    float x, y;
    int code;  // 0: nothing
  } cases[] = {
      {"centre", half, half, 0},
      {"just inside on x", inside, half, 0},
      {"just inside on both", inside, inside, 0},
      {"exactly r right", edge, half, 101},
      {"exactly r up (y grows upward)", half, edge, 100},
      {"left", 10, half, 103},
      {"down", half, 10, 102},
      {"diagonal up-right ties horizontal", half + 80, half + 80, 101},
      {"diagonal down-left ties horizontal", half - 80, half - 80, 103},
  };
  fw::InputListener& listener = padListener(ui);
  fw::InputEvent event(fw::InputEvent::Type::touchDown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    EXPECT_TRUE(listener.touchDown(event, c.x, c.y, 0, 0));
    EXPECT_EQ(sent, c.code == 0 ? std::vector<int>{} : std::vector<int>{c.code});
    // The code is read before the release, because touchUp sets it back to 0. The release also
    // keeps a case from inheriting the code of the one before.
    EXPECT_EQ(ui.directionPad().lastCode(), c.code);
    listener.touchUp(event, c.x, c.y, 0, 0);
  }
}

TEST_F(MobileGameUIPad, ADragThroughTheStageSendsEachNewCodeAndTheReleaseStopsOnce) {
  MobileGameUI& ui = hud();
  ui.toggleDirectionPad();
  ui.relayout(1334, 750);
  const float cx = 4 + kO / 2;
  const float cy = 4 + kO / 2;
  auto& input = fixture.app->getInput();
  // Offsets are from the pad's centre with y up, while the input takes screen pixels with y down:
  // at(120, 0) gives (280, 589).
  auto at = [&](float dx, float dy) { return std::pair<int, int>{static_cast<int>(cx + dx), static_cast<int>(750 - (cy + dy))}; };

  auto [x0, y0] = at(120, 0);
  input.touchDown(x0, y0, 0, 0);  // right
  for (auto [dx, dy] : {std::pair{130.0f, 10.0f}, {20.0f, 120.0f}, {0.0f, 0.0f}, {5.0f, 130.0f}}) {
    auto [x, y] = at(dx, dy);  // still right, up, the dead zone, up again
    input.touchDragged(x, y, 0);
  }
  auto [x1, y1] = at(5, 130);
  input.touchUp(x1, y1, 0, 0);
  // Four of the five touch points lie outside the dead zone, but just two codes go out. The centre
  // sends nothing and does not clear the last code, so going up again counts as unchanged.
  EXPECT_EQ(sent, (std::vector<int>{101, 100}));
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(ui.directionPad().lastCode(), 0);

  // The next touch starts from no code: up again is sent.
  input.touchDown(x1, y1, 0, 0);
  input.touchUp(x1, y1, 0, 0);
  EXPECT_EQ(sent, (std::vector<int>{101, 100, 100}));
  // One stop for each release, even after a tap without a drag.
  EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace velmar::test
