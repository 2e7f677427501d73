/*
 * Checks the geometry of the world map view without a HUD: zoom steps, the mapping between image
 * points and tiles, reach, panning and floor changes. The view shows a square of 2 * radius + 1
 * tiles around its centre, and the same image width has to be passed to press-and-drag handling
 * and tile lookup for their results to agree. Image y grows upward while tile y grows southward,
 * which decides the signs in the expected values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/MinimapPalette.h"
#include "hud/map/WorldMapView.h"

namespace velmar::test {
namespace {

// The next zoom is the largest of 60, 40 and 25 below the current radius, or 60 when none is left:
// 35 gives 25, and 25 wraps to 60. setRadius() clamps to 5..60 and returns whether the radius
// changed. The pixmap has two pixels a tile, so radius 35 gives 2 * 71 = 142.
TEST(WorldMapViewTest, ZoomCyclesThroughThreeRadiiFromTheInitialOne) {
  WorldMapView view;
  std::vector<int> radii{view.radius()};
  std::vector<int> sizes{view.pixmapSize()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(view.setRadius(WorldMapView::nextZoomRadius(view.radius())));
    radii.push_back(view.radius());
    sizes.push_back(view.pixmapSize());
  }
  EXPECT_EQ(radii, (std::vector<int>{35, 25, 60, 40, 25}));
  EXPECT_EQ(sizes, (std::vector<int>{142, 102, 242, 162, 102}));
  EXPECT_FALSE(view.setRadius(25));
  EXPECT_TRUE(view.setRadius(1000));
  EXPECT_EQ(view.radius(), 60);
  EXPECT_TRUE(view.setRadius(-3));
  EXPECT_EQ(view.radius(), 5);
  EXPECT_EQ(WorldMapView::nextZoomRadius(5), 60);
  EXPECT_EQ(WorldMapView::nextZoomRadius(26), 25);
  EXPECT_EQ(WorldMapView::nextZoomRadius(41), 40);
}

TEST(WorldMapViewTest, ATapSelectsTheTileDrawnUnderItAtEveryZoom) {
  ExplorationMap map([](int) { return -1; });
  const TilePosition player(300, 400, 7);
  WorldMapView view;
  view.centreOn(player);
  const float imageWidth = 500;
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(view.radius());
    const int n = view.span();
    fw::Pixmap pixmap(view.pixmapSize(), view.pixmapSize());
    // The corner tiles change with the radius, so marks from the last zoom must not remain.
    map.clear();
    // One tile near each corner and one off centre.
    const TilePosition marks[] = {TilePosition(view.left(), view.top(), 7), TilePosition(view.left() + n - 1, view.top() + n - 1, 7),
                                  TilePosition(player.getX() + 3, player.getY() - 2, 7)};
    for (const TilePosition& t : marks) map.record(t, 5);
    WorldMapFloorCache cache;
    // The painter reads the cache, not the map, so the cache has to be refreshed after recording
    // and before painting.
    cache.refresh(map, 7);
    MinimapPainter::paintWorldMap(pixmap, cache, view.left(), view.top(), n);
    for (const TilePosition& t : marks) {
      // Find the tile's pixels, then tap the middle of where the image shows
      // them (the image is the pixmap flipped and scaled to 500 x 500).
      const int column = t.getX() - view.left();
      const int row = t.getY() - view.top();
      const int px = 2 * column;
      // At radius 35, tile (303, 398) has column 38 and row 33, so its pixels start at (76, 2 *
      // (71 - 33 - 1)) = (76, 74). Adding 1 reaches the middle of the two-pixel cell, about (271,
      // 264) in the image.
      const int pyTop = 2 * (n - row - 1);
      ASSERT_EQ(pixmap.getPixel(px, pyTop), MinimapPalette::colour(5));
      const float scale = imageWidth / static_cast<float>(pixmap.getWidth());
      const float imageX = (static_cast<float>(px) + 1) * scale;
      const float imageY = (static_cast<float>(pyTop) + 1) * scale;  // flipped: pixmap row y counts upward
      EXPECT_EQ(view.tileAt(imageX, imageY, imageWidth), t);
    }
    view.setRadius(WorldMapView::nextZoomRadius(view.radius()));
  }
}

TEST(WorldMapViewTest, PointsOutsideTheImageTakeTheEdgeCellsAndNothingWithoutWidth) {
  WorldMapView view;
  view.centreOn(TilePosition(100, 100, 7));
  view.setRadius(5);
  // The view covers 95 to 105 on both axes. Low image y is the south edge, so the clamped point
  // gets y 105.
  EXPECT_EQ(view.tileAt(-50, -50, 110), TilePosition(95, 105, 7));
  EXPECT_EQ(view.tileAt(1e9f, 1e9f, 110), TilePosition(105, 95, 7));
  // Infinity clamps to the last column, and a y that is not a number is taken as the bottom row.
  EXPECT_EQ(view.tileAt(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 110), TilePosition(105, 105, 7));
  EXPECT_EQ(view.tileAt(10, 10, 0), std::nullopt);
  EXPECT_EQ(view.markerPosition(TilePosition(100, 100, 7), 1, 7), std::nullopt);
  // The middle cell is centred at 55, and half the marker size of 6 comes off: 52. A tile outside
  // the view gets no position, as the next check shows.
  EXPECT_EQ(view.markerPosition(TilePosition(100, 100, 7), 110, 6), (WorldMapView::Point{52, 52}));
  EXPECT_EQ(view.markerPosition(TilePosition(106, 100, 7), 110, 6), std::nullopt);
}

// Distance is the sum of both axes: 20 + 10 = 30 is still within reach, 30 + 1 = 31 is not.
// Another floor is beyond reach even at no distance, until the limit is turned off.
TEST(WorldMapViewTest, ReachIsThirtyStepsOnThePlayersFloor) {
  WorldMapView view;
  const TilePosition player(100, 100, 7);
  EXPECT_FALSE(view.isBeyondReach(TilePosition(120, 110, 7), player));
  EXPECT_TRUE(view.isBeyondReach(TilePosition(120, 111, 7), player));
  EXPECT_TRUE(view.isBeyondReach(TilePosition(70, 99, 7), player));
  EXPECT_TRUE(view.isBeyondReach(TilePosition(100, 100, 6), player));
  view.setReachLimit(0);
  EXPECT_FALSE(view.isBeyondReach(TilePosition(1000, 100, 6), player)) << "a limit below 1 turns the test off";
}

TEST(WorldMapViewTest, DraggingPansInWholeTilesAndEndsTheTap) {
  WorldMapView view;
  view.centreOn(TilePosition(100, 100, 7));
  view.setRadius(5);  // 11 tiles across a 110-pixel map: 10 pixels a tile
  const float width = 110;

  view.press(50, 50);
  EXPECT_FALSE(view.drag(54, 46, width)) << "under half a tile";
  EXPECT_TRUE(view.isTapPending());
  // The tap is resolved at the release point: column 5 is x 100, and row 4 from the bottom is y
  // 101.
  EXPECT_EQ(view.release(54, 46, width), TilePosition(100, 101, 7));

  view.press(50, 50);
  EXPECT_TRUE(view.drag(80, 50, width)) << "right";
  EXPECT_EQ(view.centreX(), 97) << "further west";
  EXPECT_TRUE(view.drag(80, 70, width)) << "up";
  EXPECT_EQ(view.centreY(), 102) << "further south";
  EXPECT_FALSE(view.drag(80, 70, width)) << "the anchor moved along";
  EXPECT_EQ(view.release(80, 70, width), std::nullopt) << "a pan is no tap";

  view.press(50, 50);
  // Nine pixels are 0.9 of a tile.
  view.drag(59, 50, width);  // 9 pixels: no tap, rounds to a tile
  EXPECT_FALSE(view.isTapPending());
  EXPECT_EQ(view.release(59, 50, width), std::nullopt);

  // A drag of exactly half a tile the other way rounds up, to no step.
  WorldMapView half;
  half.setRadius(5);
  half.press(50, 50);
  // Dragging right by half a tile would shift the centre by -0.5, which rounds to 0. Without a
  // step the anchor stays at 50, so the drag to 45 measures +0.5 and rounds to 1.
  EXPECT_FALSE(half.drag(55, 50, width));
  EXPECT_EQ(half.centreX(), 0);
  EXPECT_TRUE(half.drag(45, 50, width));
  EXPECT_EQ(half.centreX(), 1);

  WorldMapView narrow;
  narrow.press(0, 0);
  EXPECT_FALSE(narrow.drag(500, 500, 1)) << "no width yet";
  EXPECT_EQ(narrow.centreX(), 0);
}

TEST(WorldMapViewTest, TheViewFollowsThePlayerOntoAnotherFloor) {
  WorldMapView view;
  view.centreOn(TilePosition(100, 100, 7));
  view.press(0, 0);
  // At 10 pixels a tile this pans 20 tiles west, to x 80.
  view.drag(200, 0, 710);
  EXPECT_NE(view.centreX(), 100);
  EXPECT_FALSE(view.followFloor(TilePosition(101, 100, 7)));
  EXPECT_NE(view.centreX(), 101) << "the same floor keeps a panned view";
  EXPECT_TRUE(view.followFloor(TilePosition(150, 160, 6)));
  EXPECT_EQ(view.shownFloor(), 6);
  EXPECT_EQ(view.centreX(), 150);
  EXPECT_EQ(view.centreY(), 160);
}

}  // namespace
}  // namespace velmar::test
