/*
 * Draws the item card on a stage of its own and compares the pixels read back with a stored
 * picture, once at a desktop size and once at a phone's. picture() sets up the fixture, shows the
 * card, steps and draws the stage and returns the pixels; the tests differ in platform, size and
 * golden file alone.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "hud/frame/ItemDiscoveredPopup.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

// Gives three separate UTF-16 units rather than one: n = 2 yields 0xEE, 0x80 and 0x83, and n = 40
// ends in 0xA9.
std::string iconCode(int n) {
  return fw::TextUtil::fromUtf16(std::u16string{char16_t(0xEE), char16_t(0x80), static_cast<char16_t>(0x81 + n)});
}

// A pinned card that waits for a tap, with a picture, a right-hand text and
// a description of two lines with a symbol and a skill icon.
fw::Pixmap picture(fw::ApplicationType type, int width, int height) {
  GlTestContext::shared();
  HudFixture fixture(type, width, height);
  fixture.settings.setTileSize(64);
  fixture.loadGeneratedPack();
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(width, height, true);
  fw::Stage stage(viewport);
  ItemDiscoveredPopup::showPopup(stage, HudFixture::generatedSprite(1), 1, "\x06" "Ember Blade", "12 " + iconCode(2),
                                 "A blade that keeps warm " + iconCode(5) + "\n\nDeals fire damage " + iconCode(40),
                                 fixture.settings, true);
  for (int i = 0; i < 10; ++i) stage.act(1.0f / 60);
  fw::GlContext::clear(0.2f, 0.25f, 0.3f, 1);
  stage.draw();
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  // Runs while the stage still exists, because the popup is handed its address; disposal comes
  // after.
  ItemDiscoveredPopup::forgetStage(&stage);
  stage.dispose();
  return pixels;
}

TEST(ItemPopupGolden, DesktopCard) {
  EXPECT_TRUE(matchesGolden(picture(fw::ApplicationType::Desktop, 800, 500),
                            VELMAR_HUD_GOLDEN_DIR "/item_popup_desktop.png", kTolerance));
}

TEST(ItemPopupGolden, PhonePortraitCard) {
  EXPECT_TRUE(matchesGolden(picture(fw::ApplicationType::iOS, 450, 800), VELMAR_HUD_GOLDEN_DIR "/item_popup_phone.png",
                            kTolerance));
}

}  // namespace
}  // namespace velmar::test
