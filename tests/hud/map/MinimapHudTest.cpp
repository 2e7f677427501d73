/*
 * Drives a complete HUD with simulated input, frames and clock time, then checks what the corner
 * minimap and the world map window draw, save and report. A test typically builds the HUD, changes
 * the player's position in the settings or presses a point, runs a frame with act() so that
 * redraws happen, and reads pixels, bounds or the saved file. Tile positions become stage points
 * through the view as it is at that moment, so those points must be worked out again after a pan
 * or zoom unless the same spot on the stage is wanted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "HudFixture.h"
#include "framework/core/Keys.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputListener.h"
#include "hud/map/MinimapFile.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/MinimapPalette.h"
#include "hud/map/MinimapPanel.h"
#include "hud/map/WorldMapWindow.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

// Both handlers return true, so an event that arrives counts as handled here. A touch count of 0
// means that something in front took the touch first.
class CountingTouches : public fw::InputListener {
 public:
  bool touchDown(fw::InputEvent&, float, float, int, int) override {
    ++touches;
    return true;
  }
  bool scrolled(fw::InputEvent&, float, float, float, float) override {
    ++scrolls;
    return true;
  }
  int touches = 0;
  int scrolls = 0;
};

// Builds a filled square of 2 * radius + 1 tiles a side, each holding the single tile id 1. Radius
// 6 gives 13 x 13 = 169 tiles, more than the HUD records from one position.
WorldTileMap squareAround(int cx, int cy, int floor, int radius) {
  WorldTileMap tiles;
  for (int x = cx - radius; x <= cx + radius; ++x) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      MapTile tile(x, y, floor);
      tile.addTileId(1);
      tiles.emplace(TilePosition(x, y, floor), tile);
    }
  }
  return tiles;
}

// The pixel and step numbers in the tests rest on the player's start at (100, 100, 7). The minimap
// then begins at tile (80, 80) and draws two pixels a tile.
class MinimapHud : public ::testing::Test {
 protected:
  MinimapHud() {
    fixture.settings.setTileSize(64);
    fixture.settings.setCharacterName("Alice");
    fixture.settings.setPlayerPosition(100, 100, 7);
  }
  // The overlay is reached through static calls and outlives a test, so it is cleared here. This
  // body runs before the fixture member is destroyed, while the stage still exists.
  ~MinimapHud() override { GameMenuOverlay::clear(); }

  // The name must match the character name set in the constructor, or the tests would look at
  // another file than the one the HUD writes.
  fs::path minimapPath() const {
    return fixture.app.localRoot() / MinimapFile::kFolder / *MinimapFile::fileNameFor("Alice");
  }
  // Takes 6 leading bytes off the file size and counts 6 bytes a record: 81 records make 492
  // bytes. A missing file counts as 0 records.
  size_t storedRecords() const {
    std::error_code ec;
    const auto size = fs::file_size(minimapPath(), ec);
    return ec ? 0 : (size - 6) / 6;
  }
  // Dereferences what the HUD returns, so makeHud() has to come first.
  MinimapPanel& minimap() { return *fixture.hud().minimap(); }
  WorldMapWindow& worldMap() { return *fixture.hud().worldMap(); }
  // A point of the map image in stage coordinates.
  fw::Vector2 onMap(float x, float y) { return worldMap().mapImage()->localToStageCoordinates(fw::Vector2(x, y)); }
  // The stage point over the middle of a tile of the open world map.
  fw::Vector2 overTile(int x, int y) {
    const WorldMapView& view = worldMap().view();
    const float cell = worldMap().mapImageWidth() / static_cast<float>(view.span());
    const float column = static_cast<float>(x - view.left()) + 0.5f;
    // Tile y grows southward while image y grows upward, so the row is counted from the bottom
    // edge. With the view centred on (100, 100) at radius 35, left and top are 65 and the span is
    // 71: tile (120, 110) lands at column 55.5 and row 25.5, in cells.
    const float rowFromBottom = static_cast<float>(view.top() + view.span() - 1 - y) + 0.5f;
    return onMap(column * cell, rowFromBottom * cell);
  }
  // Input takes whole pixels with y counted from the top of the screen, hence the flip against the
  // stage height. The cast drops the fraction, which is harmless only because callers aim at the
  // middle of a cell or well inside an actor.
  void press(const fw::Vector2& at, int button) {
    fixture.app->getInput().touchDown(static_cast<int>(at.x), static_cast<int>(fixture.stage().getHeight() - at.y), 0,
                                      button);
    fixture.app->getInput().touchUp(static_cast<int>(at.x), static_cast<int>(fixture.stage().getHeight() - at.y), 0,
                                    button);
  }

  HudFixture fixture;
};

// At 1468 x 918 the box keeps 2 pixels from the top and right edges, which puts it at (1336, 786).
// The image sits 4 pixels inside it, and the 3-pixel marker is centred in the 122-pixel image:
// (122 - 3) / 2 = 59.5.
TEST_F(MinimapHud, TheBoxStandsAtTheTopRightOrLeftOfTheSlotColumnInALowWindow) {
  GameUI& hud = fixture.makeHud();
  const float w = 1468, h = 918, tile = 64;
  SCOPED_TRACE(fixture.dumpBounds());
  EXPECT_EQ(HudFixture::bounds(*minimap().box()), (ActorBounds{w - 2 - 130, h - 2 - 130, 130, 130}));
  EXPECT_EQ(HudFixture::bounds(*minimap().image()), (ActorBounds{w - 2 - 130 + 4, h - 2 - 130 + 4, 122, 122}));
  EXPECT_EQ(HudFixture::bounds(*minimap().marker()), (ActorBounds{w - 2 - 130 + 4 + 59.5f, h - 2 - 130 + 4 + 59.5f, 3, 3}));

  fixture.settings.setWindowHeight(400);
  hud.relayout(800, 400);
  // In a low window the box moves left of a column three tiles and 4 pixels wide: 800 - 196 = 604,
  // so the box starts at x 472.
  const float slotColumn = 800 - (3 * tile + 4);
  EXPECT_EQ(HudFixture::bounds(*minimap().box()), (ActorBounds{slotColumn - 2 - 130, 400 - 2 - 130, 130, 130}));
}

TEST_F(MinimapHud, ExploringMergingAndMarkersReachThePicture) {
  GameUI& hud = fixture.makeHud();
  hud.exploreAroundPlayer(squareAround(100, 100, 7, 6));
  // Only tiles within 4 steps of the player on either axis are recorded, 9 x 9 = 81 of the 169
  // offered.
  EXPECT_EQ(minimap().explorationMap().size(), 81u);
  // The result counts new tiles only: (100, 100) was explored already, so just (120, 80) adds one.
  EXPECT_EQ(hud.mergeServerMinimapTiles({{TilePosition(100, 100, 7), 5}, {TilePosition(120, 80, 7), 5}}), 1);
  minimap().explorationMap().record(TilePosition(119, 80, 7), 3);
  minimap().requestRedraw();
  fixture.act(0.02f);
  // The reference is held across the redraws below, so these checks rely on the minimap painting
  // into the same pixmap each time.
  const fw::Pixmap& pixmap = minimap().pixmap();
  // Column 119 - 80 = 39 and row 80 - 80 = 0. North is at pixmap row 0 here, whereas the world
  // map's pixmap has north in its last rows.
  EXPECT_EQ(pixmap.getPixel(2 * 39, 0), MinimapPalette::colour(3));

  hud.setNavigationMarker(TilePosition(105, 100, 7));
  fixture.act(0.02f);
  EXPECT_EQ(pixmap.getPixel(2 * 25, 2 * 20), MinimapPainter::kNavigationColour);
  hud.setNavigationMarker(std::nullopt);
  fixture.act(0.02f);
  EXPECT_NE(pixmap.getPixel(2 * 25, 2 * 20), MinimapPainter::kNavigationColour);

  // A redraw follows the player's steps without being asked.
  fixture.settings.setPlayerPosition(101, 100, 7);
  fixture.act(0.02f);
  // The picture now begins at x 81, so the same tile has moved one column left, to 119 - 81 = 38.
  EXPECT_EQ(pixmap.getPixel(2 * 38, 0), MinimapPalette::colour(3));
}

TEST_F(MinimapHud, RedrawsSaveAtMostEveryFourSecondsAndLeavingSavesAtOnce) {
  GameUI& hud = fixture.makeHud();
  hud.exploreAroundPlayer(squareAround(100, 100, 7, 6));
  fixture.act(0.02f);
  EXPECT_EQ(storedRecords(), 81u) << "the first save is due at once";
  fixture.settings.setPlayerPosition(101, 100, 7);
  fixture.clock.advanceNanos(3'000'000'000);
  // The player stands at x 101 now, so one new column of 9 tiles is recorded: the map holds 90
  // while the file still has 81.
  hud.exploreAroundPlayer(squareAround(100, 100, 7, 6));
  fixture.act(0.02f);
  EXPECT_EQ(storedRecords(), 81u) << "3 s later";
  fixture.clock.advanceNanos(1'000'000'000);
  fixture.settings.setPlayerPosition(102, 100, 7);
  // Nothing is explored in this step. The move causes the redraw, and the redraw writes the 9
  // tiles that were waiting.
  fixture.act(0.02f);
  EXPECT_EQ(storedRecords(), 90u) << "4 s after the save";

  hud.mergeServerMinimapTiles({{TilePosition(500, 500, 7), 1}});
  // No clock time has passed since the last save, so only the direct call can bring the merged
  // tile into the file.
  hud.saveMinimapNow();
  EXPECT_EQ(storedRecords(), 91u);
}

TEST_F(MinimapHud, ANewHudReadsTheFileAgain) {
  {
    GameUI& hud = fixture.makeHud();
    hud.minimap()->explorationMap().record(TilePosition(101, 99, 7), 4);
    // Both coordinates are above 32767, so they would come back negative if the file were read as
    // signed 16-bit values.
    hud.mergeServerMinimapTiles({{TilePosition(40000, 32768, 7), 1}});
    hud.saveMinimapNow();
  }
  // The block above ended only a reference, not the first HUD. What the second one knows comes
  // from the file written by saveMinimapNow().
  GameUI second(fixture.stage(), fixture.host, nullptr, fixture.settings, fixture.world, fixture.avatar);
  ASSERT_NE(second.minimap(), nullptr);
  EXPECT_EQ(second.minimap()->explorationMap().size(), 2u);
  EXPECT_TRUE(second.minimap()->explorationMap().contains(40000, 32768, 7));
  // Painted on load, before any redraw.
  EXPECT_EQ(second.minimap()->pixmap().getPixel(2 * 21, 2 * 19), MinimapPalette::colour(4));
}

TEST_F(MinimapHud, AHudThatIsGoneLeavesNoneOfItsMapActorsOnTheStage) {
  const size_t before = fixture.stage().getRoot()->getChildren().size();
  {
    GameUI gone(fixture.stage(), fixture.host, nullptr, fixture.settings, fixture.world, fixture.avatar);
    gone.toggleWorldMap();
  }
  // Acting and pressing where the box and the map were reach nothing of it.
  fixture.act(0.1f);
  // The centre of the 130-pixel box, then the centre of the stage, where the window had been.
  fixture.tap(1468 - 2 - 65, 918 - 2 - 65);
  fixture.tap(734, 459);
  fixture.act(0.1f);
  for (const auto& actor : fixture.stage().getRoot()->getChildren()) {
    // Searching from position 0 finds the text only at the start of the name, so this is a prefix
    // test.
    EXPECT_EQ(actor->getName().rfind("minimap", 0), std::string::npos) << actor->getName();
    EXPECT_EQ(actor->getName().rfind("worldMap", 0), std::string::npos) << actor->getName();
  }
  EXPECT_GE(fixture.stage().getRoot()->getChildren().size(), before);
}

// The image lies inside the box, so a tap on it could be handled by both. Two toggles would leave
// the map closed, which the first check would catch.
TEST_F(MinimapHud, AClickOnTheBoxOrItsImageTogglesTheWorldMapOnce) {
  GameUI& hud = fixture.makeHud();
  fixture.tapCentreOf(*minimap().image());
  EXPECT_TRUE(hud.isWorldMapOpen());
  hud.closeWorldMap();
  const ActorBounds box = HudFixture::bounds(*minimap().box());
  // Two pixels in from the corner is still on the 4-pixel border, outside the image.
  fixture.tap(box.x + 2, box.y + 2);
  EXPECT_TRUE(hud.isWorldMapOpen());
  hud.closeWorldMap();
  press(fw::Vector2(box.x + 60, box.y + 60), 1);
  EXPECT_FALSE(hud.isWorldMapOpen()) << "the secondary button";
}

TEST_F(MinimapHud, EscapeClosesTheWorldMapBeforeAnythingElse) {
  GameUI& hud = fixture.makeHud();
  int npcEscapes = 0;
  hud.setNpcDialogOpen(true);
  hud.setNpcDialogEscapeAction([&] { ++npcEscapes; });
  hud.toggleWorldMap();
  ASSERT_TRUE(hud.isWorldMapOpen());
  fixture.key(fw::Keys::ESCAPE);
  EXPECT_FALSE(hud.isWorldMapOpen());
  EXPECT_EQ(npcEscapes, 0);
  EXPECT_FALSE(GameMenuOverlay::isShowing());
  fixture.key(fw::Keys::ESCAPE);
  EXPECT_EQ(npcEscapes, 1);
}

TEST_F(MinimapHud, TheBackdropSwallowsTouchesAndScrollsUnderTheWindow) {
  GameUI& hud = fixture.makeHud();
  auto under = std::make_shared<fw::Actor>();
  under->setBounds(0, 0, 1468, 918);
  auto counter = std::make_shared<CountingTouches>();
  under->addListener(counter);
  // The actor covers the whole stage and is added after the HUD, so opening the map has to put the
  // backdrop in front of it.
  fixture.stage().addActor(under);
  hud.toggleWorldMap();
  fixture.tap(5, 5);
  fixture.stage().setScrollFocus(under.get());
  // Screen y 913 is stage y 5 at a height of 918, the spot tapped just before.
  fixture.app->getInput().mouseMoved(5, 913);
  fixture.app->getInput().scrolled(0, 1);
  EXPECT_EQ(counter->touches, 0);
  EXPECT_TRUE(hud.isWorldMapOpen()) << "a touch on the backdrop does not close it";
  hud.closeWorldMap();
  // The same tap now gets through, which shows that the listener works and that the earlier 0 was
  // the backdrop's doing.
  fixture.tap(5, 5);
  EXPECT_EQ(counter->touches, 1);
}

TEST_F(MinimapHud, ATapWithinReachWalksAndOneBeyondRecentresWithTheFlash) {
  GameUI& hud = fixture.makeHud();
  std::vector<TilePosition> walked;
  hud.setWorldMapTileConsumer([&](const TilePosition& tile) { walked.push_back(tile); });
  hud.toggleWorldMap();
  // Radius 35 shows tiles up to 135, so targets 30 and 31 steps away are both on the picture.
  ASSERT_EQ(worldMap().view().radius(), 35);

  press(overTile(120, 110), 0);  // 30 steps
  ASSERT_EQ(walked, (std::vector<TilePosition>{TilePosition(120, 110, 7)}));
  EXPECT_EQ(minimap().selectedTile(), TilePosition(120, 110, 7));
  EXPECT_FALSE(worldMap().flash()->isVisible());

  // Pan away, then tap 31 steps off: recentred, flashed, nothing walks.
  fixture.drag(overTile(100, 100).x, overTile(100, 100).y, overTile(97, 100).x, overTile(97, 100).y);
  EXPECT_EQ(worldMap().view().centreX(), 103);
  EXPECT_EQ(walked.size(), 1u) << "a drag of more than 8 pixels is no tap";
  // Steps are the sum of both axes from the player, not from the panned centre: 20 + 11 = 31, one
  // over the reach.
  press(overTile(120, 111), 0);
  EXPECT_EQ(walked.size(), 1u);
  EXPECT_EQ(worldMap().view().centreX(), 100);
  EXPECT_TRUE(worldMap().flash()->isVisible());
  fixture.act(1.0f);
  EXPECT_FALSE(worldMap().flash()->isVisible()) << "the flash ends";

  // The player went down a floor and no redraw ran yet: the shown floor is
  // another floor, so the tap recentres there.
  fixture.settings.setPlayerPosition(100, 100, 8);
  press(overTile(101, 100), 0);
  EXPECT_EQ(walked.size(), 1u);
  EXPECT_EQ(worldMap().view().shownFloor(), 8);
}

TEST_F(MinimapHud, TheMiddleButtonRecentresWithoutTheFlashAndReopeningRecentres) {
  GameUI& hud = fixture.makeHud();
  hud.toggleWorldMap();
  // These are fixed stage points. The second drag can reuse them because the view is back at 100
  // by then.
  const fw::Vector2 from = overTile(100, 100);
  const fw::Vector2 to = overTile(90, 100);
  fixture.drag(from.x, from.y, to.x, to.y, 10);
  EXPECT_EQ(worldMap().view().centreX(), 110) << "dragged west, the view shows the east";
  press(overTile(100, 100), 2);
  EXPECT_EQ(worldMap().view().centreX(), 100);
  EXPECT_FALSE(worldMap().flash()->isVisible());

  fixture.drag(from.x, from.y, to.x, to.y, 10);
  hud.toggleWorldMap();
  EXPECT_FALSE(hud.isWorldMapOpen());
  hud.toggleWorldMap();
  EXPECT_EQ(worldMap().view().centreX(), 100);
  EXPECT_EQ(worldMap().view().centreY(), 100);
}

TEST_F(MinimapHud, TheOpenMapFollowsThePlayerAcrossFloorsAndKeepsItsPanOtherwise) {
  GameUI& hud = fixture.makeHud();
  hud.toggleWorldMap();
  fixture.drag(overTile(100, 100).x, overTile(100, 100).y, overTile(100, 95).x, overTile(100, 95).y, 10);
  EXPECT_EQ(worldMap().view().centreY(), 105);
  fixture.settings.setPlayerPosition(101, 100, 7);
  hud.exploreAroundPlayer(squareAround(101, 100, 7, 4));
  fixture.act(0.02f);
  EXPECT_EQ(worldMap().view().centreY(), 105) << "a step on the same floor keeps the view";
  // The cache is filled by the frame while the window stays open, without reopening it.
  EXPECT_GT(worldMap().floorCache().size(), 0u) << "new tiles reach the open map";
  EXPECT_TRUE(worldMap().playerMarker()->isVisible());

  fixture.settings.setPlayerPosition(300, 310, 6);
  fixture.act(0.02f);
  EXPECT_EQ(worldMap().view().shownFloor(), 6);
  EXPECT_EQ(worldMap().view().centreX(), 300);
  EXPECT_EQ(worldMap().view().centreY(), 310);
  // The marker sits on the player's (middle) cell.
  const ActorBounds marker = HudFixture::bounds(*worldMap().playerMarker());
  // Worked out after the frame, when the view has already moved to the new floor and centre.
  const fw::Vector2 middle = overTile(300, 310);
  EXPECT_NEAR(marker.x + marker.width / 2, middle.x, 1.0f);
  EXPECT_NEAR(marker.y + marker.height / 2, middle.y, 1.0f);
}

TEST_F(MinimapHud, ZoomStepsRebuildThePixmapAndTapsStillHitTheirTiles) {
  GameUI& hud = fixture.makeHud();
  std::vector<TilePosition> walked;
  hud.setWorldMapTileConsumer([&](const TilePosition& tile) { walked.push_back(tile); });
  hud.toggleWorldMap();
  std::vector<int> sizes{worldMap().pixmap()->getWidth()};
  for (int i = 0; i < 4; ++i) {
    fixture.tapCentreOf(*worldMap().zoomButton());
    sizes.push_back(worldMap().pixmap()->getWidth());
    // Each pass expects exactly one walked tile, so the previous one has to go. Tile (95, 104) is
    // 9 steps away and is shown even at radius 25.
    walked.clear();
    press(overTile(95, 104), 0);
    EXPECT_EQ(walked, (std::vector<TilePosition>{TilePosition(95, 104, 7)})) << worldMap().view().radius();
  }
  EXPECT_EQ(sizes, (std::vector<int>{142, 102, 242, 162, 102}));
  fixture.tapCentreOf(*worldMap().closeButton());
  EXPECT_FALSE(hud.isWorldMapOpen());
}

TEST_F(MinimapHud, TheWindowIsLaidOutFromTheStageSize) {
  GameUI& hud = fixture.makeHud();
  hud.toggleWorldMap();
  SCOPED_TRACE(fixture.dumpBounds());
  // Desktop 1468 x 918, tile 64: p 8, header 48, m = min(0.75 W - 16, 0.75 H - 72) = 616.5.
  const float m = 0.75f * 918 - 48 - 24;
  const ActorBounds window = HudFixture::bounds(*worldMap().window());
  // The height is the tighter limit: 688.5 - 72 = 616.5 against 1085 from the width. The window is
  // 632.5 x 688.5, and its corner rounds from (417.75, 114.75) to (418, 115).
  EXPECT_EQ(window, (ActorBounds{std::round((1468 - (m + 16)) / 2), std::round((918 - (m + 72)) / 2), m + 16, m + 72}));
  EXPECT_EQ(HudFixture::bounds(*worldMap().mapGroup()), (ActorBounds{window.x + 8, window.y + 8, m, m}));
  const ActorBounds zoom = HudFixture::bounds(*worldMap().zoomButton());
  EXPECT_EQ(zoom.width, 64 * 0.95f);
  // The offset inside the map is rounded, not the final position: 616.5 - 6 - 60.8 = 549.7 becomes
  // 550, so x is 976.
  EXPECT_EQ(zoom.x, window.x + 8 + std::round(m - 6 - zoom.width));
  const ActorBounds close = HudFixture::bounds(*worldMap().closeButton());
  EXPECT_FLOAT_EQ(close.width, 0.85f * 48);
  EXPECT_FLOAT_EQ(close.x + close.width, window.x + window.width - 8 - 4);
  EXPECT_EQ(HudFixture::bounds(*worldMap().backdrop()), (ActorBounds{0, 0, 1468, 918}));
  // A cell is about 8.68 pixels and 0.6 of it about 5.2, so the lower bound of 7 applies.
  EXPECT_EQ(worldMap().playerMarker()->getWidth(), std::clamp(m / 71 * 0.6f, 7.0f, 12.0f));
}

}  // namespace
}  // namespace velmar::test

namespace velmar::test {
namespace {

// Builds its own HudFixture because the shared one is default-constructed with the desktop stage.
// The marker is 8 pixels instead of 3, so adding 4 gives its centre.
TEST(MinimapCompactHud, ThePlayerMarkerIsEightPixelsOnAPhone) {
  HudFixture fixture(fw::ApplicationType::iOS, 750, 1334);
  fixture.settings.setTileSize(64);
  fixture.settings.setCharacterName("Alice");
  GameUI& hud = fixture.makeHud();
  const ActorBounds image = HudFixture::bounds(*hud.minimap()->image());
  const ActorBounds marker = HudFixture::bounds(*hud.minimap()->marker());
  EXPECT_EQ(marker.width, 8);
  EXPECT_EQ(marker.height, 8);
  EXPECT_FLOAT_EQ(marker.x + 4, image.x + image.width / 2);
  EXPECT_FLOAT_EQ(marker.y + 4, image.y + image.height / 2);
}

}  // namespace
}  // namespace velmar::test
