/*
 * Compares the touch HUD with stored pictures in two arrangements: landscape with the direction
 * pad open, and portrait with a safe inset at the top and a long creature name. picture() prepares
 * the fixture from a Scene, builds the HUD on a local stage, lets the caller's arrange function
 * change it, and then shows the creature bar, steps half a second and draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

struct Scene {
  int width, height;
  bool notch;
  const char* creature;
};

// The touch HUD on a phone of that size with the generated pad atlas, the
// bars filled and a creature under attack (a long name stretches its bar
// to the notch).
fw::Pixmap picture(const Scene& scene, const std::function<void(MobileGameUI&)>& arrange) {
  GlTestContext::shared();
  HudFixture fixture(fw::ApplicationType::iOS, scene.width, scene.height);
  fixture.settings.setTileSize(64);
  fixture.givePadAtlas();
  // Set before the HUD is built and laid out, so that both steps already see the inset of 44 and
  // the density.
  if (scene.notch) {
    fixture.app->setSafeInsetTop(44);
    fixture.app->setPixelsPerInch(fw::Application::PixelsPerInch{326, 326});
  }
  fixture.world.addCreature(9, TilePosition{5, 5, 7}, 2, scene.creature, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                            64);
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(scene.width, scene.height, true);
  fw::Stage stage(viewport);
  fw::Pixmap pixels(1, 1);
  {
    MobileGameUI hud(stage, fixture.host, nullptr, fixture.settings, fixture.world, fixture.avatar);
    HudFixture::fillStatusForPicture(hud);
    hud.relayout(scene.width, scene.height);
    // Runs after the layout and before the creature bar appears, so a change made here is in place
    // when the bar is shown.
    arrange(hud);
    hud.showCreatureBar(9, 0.35f);
    for (int i = 0; i < 30; ++i) stage.act(1.0f / 60);

    fw::FrameBuffer target(scene.width, scene.height);
    target.begin();
    fw::GlContext::clear(0.1f, 0.12f, 0.15f, 1);
    stage.draw();
    pixels = GlTestContext::readPixels(0, 0, scene.width, scene.height);
    target.end();
  }
  // The HUD was built on this stage and has ended with its block, so the stage goes last.
  stage.dispose();
  return pixels;
}

TEST(TouchHudPadGolden, LandscapeWithThePadInTheGridColumn) {
  const fw::Pixmap image = picture({1334, 750, false, "Guard"}, [](MobileGameUI& hud) {
    hud.toggleDirectionPad();
    // A failed ASSERT returns from the lambda alone, so the picture is still taken and compared.
    ASSERT_TRUE(hud.directionPad().group()->isVisible());
  });
  EXPECT_TRUE(matchesGolden(image, VELMAR_HUD_GOLDEN_DIR "/touch_landscape_pad.png", kTolerance));
}

TEST(TouchHudPadGolden, PortraitUnderANotch) {
  const fw::Pixmap image = picture({750, 1334, true, "Ancient Swamp Troll of the Northern Marshes"}, [](MobileGameUI&) {});
  EXPECT_TRUE(matchesGolden(image, VELMAR_HUD_GOLDEN_DIR "/touch_portrait_notch.png", kTolerance));
}

}  // namespace
}  // namespace velmar::test
