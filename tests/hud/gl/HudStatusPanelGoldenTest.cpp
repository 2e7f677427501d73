#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "gl/GlTestContext.h"
#include "hud/status/CreatureBar.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;
// Within the binary's shared 1024 x 1024 context.
constexpr int kWidth = 1024;
constexpr int kHeight = 700;
// The status panel's strip: the top of the stage left of the interface panel
// (the panels of the other parts of the HUD stay out of the picture).
constexpr int kStripHeight = 210;
constexpr int kStripWidth = kWidth - (3 * 64 + 4) - 2;

TEST(GameUIStatusGolden, TheStatusPanelWithBarsCountersIconsTimersAndACreature) {
  GlTestContext::shared();
  auto spriteBatch = std::make_shared<fw::SpriteBatch>();
  {
    HudFixture fixture(fw::ApplicationType::Desktop, kWidth, kHeight, spriteBatch);
    fixture.settings.setTileSize(64);
    GameUI& hud = fixture.makeHud(false);

    HudFixture::fillStatusForPicture(hud);
    hud.setStatusIconMask(0x200 | 0x8 | 0x100 | 0x40 | 0x80);
    hud.addTimerBar("mana_cooldown", 10, 5, 0x7F7F7F);
    const fw::TextureRegion boost = Assets::getStatusSymbolIcons().at(3);
    hud.addTimerBarWithIcon("boost_ep", 20, 15, 0x66CCFF, &boost);

    // A long name in a bar that may not stretch: the name shrinks to fit.
    fixture.world.addCreature(9, TilePosition{5, 5, 7}, 2, "Ancient Swamp Troll of the Northern Marshes", 2, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
    CreatureBar& creature = *hud.creatureBarPanel();
    creature.setPlacement({1.0f, 34, static_cast<float>(kStripWidth), 1});
    hud.showCreatureBar(9, 0.35f);
    ASSERT_LT(creature.name()->getFontScaleX(), 1.0f);

    fixture.act(0.5f);  // the experience bar has grown
    GlTestContext::shared().clear(0.1f, 0.12f, 0.1f, 1);
    fixture.stage().draw();
    fw::Pixmap strip = GlTestContext::readPixels(0, kHeight - kStripHeight, kStripWidth, kStripHeight);
    EXPECT_TRUE(matchesGolden(strip, VELMAR_HUD_GOLDEN_DIR "/hud_status_panel.png", kTolerance));
  }
}

}  // namespace
}  // namespace velmar::test
