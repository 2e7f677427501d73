#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "core/ExperienceCurve.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/scene/Stack.h"
#include "gl/GlTestContext.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/frame/TopButtons.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapPanel.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

// Every panel of the desktop HUD filled in: bars and counters, a timer, a
// creature, slots with badges and a skill, an open chat with lines, an
// explored minimap with a marker, the top buttons and a text in the box.
fw::Pixmap wholeHud(int width, int height, int windowHeight, bool expectTextBox) {
  GlTestContext::shared();
  auto spriteBatch = std::make_shared<fw::SpriteBatch>();
  HudFixture fixture(fw::ApplicationType::Desktop, width, height, spriteBatch);
  fixture.settings.setTileSize(64);
  fixture.settings.setWindowHeight(windowHeight);
  fixture.settings.setCharacterName("Golden");
  fixture.settings.setPlayerPosition(100, 100, 7);
  fixture.loadGeneratedPack();
  GameUI& hud = fixture.makeHud(false);

  hud.setHealth(150, 200);
  hud.setMana(60, 200);
  const int64_t base = ExperienceCurve::experienceForLevel(42);
  const int64_t next = ExperienceCurve::experienceForLevel(43);
  hud.setExperience(base + (next - base) / 2, next);
  hud.setLevelLabel(42);
  hud.setCounterA(12500);
  hud.setCounterB(640);
  hud.setCounterC(3);
  hud.addTimerBar("mana_cooldown", 10, 5, 0x7F7F7F);
  fixture.world.addCreature(9, TilePosition{101, 100, 7}, 2, "Swamp Troll", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                            64);
  hud.showCreatureBar(9, 0.6f);

  std::vector<int> ids(16, 0), badges(16, 0);
  ids[0] = HudFixture::generatedSprite(1);
  ids[1] = HudFixture::generatedSprite(2);
  badges[1] = 3;
  ids[4] = HudFixture::generatedSprite(3);
  ids[9] = HudFixture::generatedSprite(0);
  ids[12] = HudFixture::generatedSprite(1);
  hud.applySlotArrays(ids, badges);
  hud.setSkillSlot(101, HudFixture::generatedSprite(2), 0, 0);

  hud.addLocalChatLine("Golden: the mill is north of the lake");
  hud.addLocalChatLine("Swamp Troll: grr");
  hud.openChatInput();

  ExplorationMap& map = hud.minimap()->explorationMap();
  for (int x = 80; x <= 120; ++x) {
    for (int y = 80; y <= 120; ++y) map.record(TilePosition(x, y, 7), (y == 100 || x == 97) ? 4 : 2);
  }
  hud.setNavigationMarker(TilePosition(108, 95, 7));
  hud.setInfoText("Bring five sheaves of wheat to the miller.\nHe waits by the lake.");
  EXPECT_EQ(hud.infoTextBox()->box()->isVisible(), expectTextBox);

  fixture.act(0.5f);
  fw::FrameBuffer target(width, height);
  target.begin();
  fw::GlContext::clear(0.1f, 0.12f, 0.1f, 1);
  fixture.stage().draw();
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  target.end();
  return pixels;
}

TEST(HudDesktopGolden, TheWholeHudAt1468By918) {
  EXPECT_TRUE(matchesGolden(wholeHud(1468, 918, 918, true), VELMAR_HUD_GOLDEN_DIR "/hud_desktop_1468x918.png",
                            kTolerance));
}

// A window at most 400 high: the minimap leaves the slot panel and the top
// buttons go along its top; no room is left for the text box.
TEST(HudDesktopGolden, ALowWindow) {
  EXPECT_TRUE(matchesGolden(wholeHud(1468, 400, 400, false), VELMAR_HUD_GOLDEN_DIR "/hud_desktop_low.png",
                            kTolerance));
}

}  // namespace
}  // namespace velmar::test
