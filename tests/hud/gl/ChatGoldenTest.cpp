/*
 * Renders the open chat bar with a fixed set of lines and compares the bottom left strip of the
 * screen with a stored picture. The lines go in first, then the input is opened and focused, and
 * the stage is acted once before it is drawn and read back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"
#include "hud/chat/ChatPanel.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;
// Within the binary's shared 1024 x 1024 context.
constexpr int kWidth = 1024;
constexpr int kHeight = 700;
// The bottom strip left of the interface panel: the chat bar and its input.
constexpr int kStripHeight = 270;
// With 64 pixel tiles the panel takes 3 * 64 + 4 = 196, which leaves 828.
constexpr int kStripWidth = kWidth - (3 * 64 + 4);

TEST(ChatGolden, TheOpenBarOnLocalWithEveryColourAThaiLineAndTheEmptyInput) {
  // The context has to exist before the sprite batch, which creates GL objects.
  GlTestContext::shared();
  auto spriteBatch = std::make_shared<fw::SpriteBatch>();
  {
    HudFixture fixture(fw::ApplicationType::Desktop, kWidth, kHeight, spriteBatch);
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Tester");
    fixture.world.addCreature(3, TilePosition{5, 5, 7}, 2, "Guard", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
    GameUI& hud = fixture.makeHud(false);

    hud.addLocalChatLine("Tester: hello there");
    hud.addLocalChatLine("GM-Ann: welcome to the meadow");
    hud.addLocalChatLine("PM-Bo: mind the sheep");
    hud.addLocalChatLine("Guard: halt [who goes there]");
    hud.addLocalChatLine("\xE0\xB8\x99\xE0\xB8\xAD\xE0\xB8\x81: \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5");
    hud.addLocalChatLine("[#FF0000]Bob: [#FF0000]all red?");
    hud.addLocalChatLine("Can't talk from here.");
    hud.openChatInput();
    hud.focusChatInput();

    fixture.act(0.5f);
    GlTestContext::shared().clear(0.1f, 0.12f, 0.1f, 1);
    fixture.stage().draw();
    // GL counts rows from the bottom, so starting at 0, 0 reads the lowest 270 rows.
    fw::Pixmap strip = GlTestContext::readPixels(0, 0, kStripWidth, kStripHeight);
    EXPECT_TRUE(matchesGolden(strip, std::string(VELMAR_HUD_GOLDEN_DIR) + "/chat_desktop.png", kTolerance));
  }
}

}  // namespace
}  // namespace velmar::test
