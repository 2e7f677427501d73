/*
 * Draws the complete touch HUD at a phone's landscape and portrait sizes and compares each with a
 * stored picture. picture() fills the bars, slots and chat first, lays the HUD out for the given
 * size, opens and focuses the chat input, and then advances the stage before drawing, reading the
 * pixels back from an off-screen buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"
#include "hud/touch/MobileGameUI.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

// The whole touch HUD of a phone of that size: status bars, counters,
// filled slots and the open chat with lines of every colour.
fw::Pixmap picture(int width, int height) {
  GlTestContext::shared();
  auto spriteBatch = std::make_shared<fw::SpriteBatch>();
  // Declared outside the block to outlive the fixture; the read below replaces the 1 x 1 pixmap.
  fw::Pixmap pixels(1, 1);
  {
    HudFixture fixture(fw::ApplicationType::iOS, width, height, spriteBatch);
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Tester");
    fixture.loadGeneratedPack();
    fixture.world.addCreature(3, TilePosition{5, 5, 7}, 2, "Guard", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
    MobileGameUI& hud = fixture.makeTouchHud(false);

    HudFixture::fillStatusForPicture(hud);
    // The sprite number wraps at four, so slots 1, 5 and 9 share sprite 1 and slot 2 takes sprite
    // 2; only slot 2 passes a 7 as its last argument.
    for (int slot : {1, 2, 5, 9}) hud.setSlot(slot, HudFixture::generatedSprite(slot % 4), slot == 2 ? 7 : 0);
    for (int slot : {10, 12, 17}) hud.setSlot(slot, HudFixture::generatedSprite(slot % 4), 0);
    hud.setSkillSlot(101, HudFixture::generatedSprite(2), 0, 0);

    hud.addLocalChatLine("Tester: hello there");
    hud.addLocalChatLine("GM-Ann: welcome to the meadow, the long way round the hills and back again");
    hud.addLocalChatLine("Guard: halt [who goes there]");
    hud.addLocalChatLine("[#FF0000]Bob: [#FF0000]all red?");
    hud.addLocalChatLine("Can't talk from here.");
    hud.relayout(width, height);
    hud.openChatInput();
    hud.focusChatInput();

    fixture.act(0.5f);
    // Both sizes have a side of 1334 pixels, beyond the 1024 x 1024 context, hence a buffer of its
    // own.
    fw::FrameBuffer target(width, height);
    target.begin();
    fw::GlContext::clear(0.1f, 0.12f, 0.1f, 1);
    fixture.stage().draw();
    pixels = GlTestContext::readPixels(0, 0, width, height);
    target.end();
  }
  return pixels;
}

TEST(TouchHudGolden, LandscapeWithBarsSlotsAndTheOpenChat) {
  EXPECT_TRUE(matchesGolden(picture(1334, 750), VELMAR_HUD_GOLDEN_DIR "/touch_landscape_1334x750.png", kTolerance));
}

TEST(TouchHudGolden, PortraitWithBarsSlotsAndTheOpenChat) {
  EXPECT_TRUE(matchesGolden(picture(750, 1334), VELMAR_HUD_GOLDEN_DIR "/touch_portrait_750x1334.png", kTolerance));
}

}  // namespace
}  // namespace velmar::test
