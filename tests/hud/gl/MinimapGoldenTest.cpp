/*
 * Compares the minimap and the world map window with stored pictures, drawn from one made-up
 * landscape. picture() builds a HUD on its own stage, has explore() fill the HUD's exploration
 * map, sets both markers, and draws into an off-screen buffer from which it reads just the bounds
 * of the pictured part. The HUD lives in an inner block, so that it is gone before the stage is
 * disposed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "hud/map/MinimapPanel.h"
#include "hud/map/WorldMapWindow.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

// Roads, fields and a lake around the player at (100, 100) on floor 7, and
// a few tiles on another floor that must not show.
void explore(ExplorationMap& map) {
  for (int x = 40; x <= 160; ++x) {
    for (int y = 40; y <= 160; ++y) {
      const int dx = x - 100;
      const int dy = y - 100;
      int index = 2;                                               // grass
      // The first match wins, so the lake around (100, 88) covers the road at x = 97: there dx is
      // -3 and dy + 12 is 0, and 9 < 40.
      if (dx * dx + (dy + 12) * (dy + 12) < 40) index = 8;         // lake
      else if (y == 100 || x == 97) index = 4;                     // roads
      else if ((x / 6 + y / 9) % 5 == 0) index = 7;                // woods
      else if (x > 125 && y < 85) index = 6;                       // rock
      // Only grass gets holes. The player's own tile has dx = dy = 0 and would match, but it is
      // road, so it is recorded.
      if ((dx * 7 + dy * 3) % 23 == 0 && index == 2) continue;     // unexplored holes
      map.record(TilePosition(x, y, 7), index);
    }
  }
  for (int x = 90; x <= 110; ++x) map.record(TilePosition(x, 90, 6), 10);
}

enum class Shot { Minimap, WorldMap };

fw::Pixmap picture(Shot shot, fw::ApplicationType type, int width, int height, float zoomFactor) {
  GlTestContext::shared();
  HudFixture fixture(type, width, height);
  fixture.settings.setTileSize(64);
  fixture.settings.setZoomFactor(zoomFactor);
  fixture.settings.setCharacterName("Golden");
  fixture.settings.setPlayerPosition(100, 100, 7);
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(width, height, true);
  fw::Stage stage(viewport);
  fw::Pixmap pixels(1, 1);
  {
    GameUI hud(stage, fixture.host, nullptr, fixture.settings, fixture.world, fixture.avatar);
    explore(hud.minimap()->explorationMap());
    hud.setNavigationMarker(TilePosition(110, 94, 7));
    hud.selectWorldMapTile(TilePosition(91, 106, 7));
    if (shot == Shot::WorldMap) hud.openWorldMap();
    for (int i = 0; i < 3; ++i) stage.act(1.0f / 60);

    const fw::Actor& part = shot == Shot::Minimap ? static_cast<const fw::Actor&>(*hud.minimap()->box())
                                                  : static_cast<const fw::Actor&>(*hud.worldMap()->window());
    const ActorBounds b = HudFixture::bounds(part);
    // Only the pictured part and its marker draw: other panels of the HUD
    // show through the frame's rounded corners and are not this picture's.
    const fw::Actor* marker = shot == Shot::Minimap ? static_cast<const fw::Actor*>(hud.minimap()->marker()) : nullptr;
    // For the world map marker is null, which equals no child, so the window alone stays visible.
    for (const auto& actor : stage.getRoot()->getChildren()) {
      if (actor.get() != &part && actor.get() != marker) actor->setVisible(false);
    }
    // The phone picture is 1334 pixels high, more than the shared 1024 x 1024 context holds, so
    // the drawing goes to a buffer of the stage's size.
    fw::FrameBuffer target(width, height);
    target.begin();
    fw::GlContext::clear(0.1f, 0.12f, 0.15f, 1);
    stage.draw();
    // Reads before target.end(), while the buffer is still bound. Origins round down and sizes up:
    // x = 10.5 with a width of 100.2 reads 101 columns from column 10.
    pixels = GlTestContext::readPixels(static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                                       static_cast<int>(std::ceil(b.width)), static_cast<int>(std::ceil(b.height)));
    target.end();
  }
  stage.dispose();
  return pixels;
}

TEST(MinimapGolden, DesktopMinimapWithBothMarkers) {
  EXPECT_TRUE(matchesGolden(picture(Shot::Minimap, fw::ApplicationType::Desktop, 1024, 768, 1),
                            VELMAR_HUD_GOLDEN_DIR "/minimap_desktop.png", kTolerance));
}

TEST(MinimapGolden, DesktopWorldMap) {
  EXPECT_TRUE(matchesGolden(picture(Shot::WorldMap, fw::ApplicationType::Desktop, 1024, 768, 1),
                            VELMAR_HUD_GOLDEN_DIR "/worldmap_desktop.png", kTolerance));
}

TEST(MinimapGolden, CompactWorldMapOnAPhone) {
  EXPECT_TRUE(matchesGolden(picture(Shot::WorldMap, fw::ApplicationType::iOS, 750, 1334, 1.4f),
                            VELMAR_HUD_GOLDEN_DIR "/worldmap_compact.png", kTolerance));
}

}  // namespace
}  // namespace velmar::test
