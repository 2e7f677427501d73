#include <gtest/gtest.h>

#include "net/map/MapWindow.h"
#include "net/map/ViewTileStore.h"

namespace velmar {
namespace {

MapTile tileWith(int id) {
  MapTile tile(0, 0, 0);
  tile.addTileId(id);
  return tile;
}

int idAt(const ViewTileStore& store, TilePosition p) {
  const MapTile* tile = store.find(p);
  return tile ? tile->getFirstId() : 0;
}

// Positions a view width or height apart share a cell of the array; each
// must still be found under its own position until it is erased or pruned.
TEST(ViewTileStore, PositionsSharingACellAreAllKept) {
  ViewTileStore store;
  store.reshape(3, 2);
  const TilePosition a(1, 1, 7), sameCell(4, -1, 7), otherFloor(1, 1, 8), elsewhere(2, 0, 7);
  store.put(a, tileWith(10));
  store.put(sameCell, tileWith(11));
  store.put(otherFloor, tileWith(12));
  store.put(elsewhere, tileWith(13));
  EXPECT_EQ(store.size(), 4u);
  EXPECT_EQ(idAt(store, a), 10);
  EXPECT_EQ(idAt(store, sameCell), 11);
  EXPECT_EQ(idAt(store, otherFloor), 12);
  store.put(a, tileWith(20));  // a displaced position written again
  EXPECT_EQ(store.size(), 4u);
  EXPECT_EQ(idAt(store, a), 20);
  store.erase(sameCell);
  store.erase(TilePosition(9, 9, 9));  // absent: nothing happens
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(idAt(store, sameCell), 0);
  store.keepOnly(0, 2, 0, 1, 7);
  EXPECT_EQ(store.snapshot().size(), 2u);
  EXPECT_EQ(idAt(store, a), 20);
  EXPECT_EQ(idAt(store, elsewhere), 13);
  store.reshape(5, 5);  // a new view size keeps every tile
  EXPECT_EQ(idAt(store, a), 20);
  EXPECT_EQ(idAt(store, elsewhere), 13);
  store.reshape(0, 0);  // no array at all still stores
  store.put(TilePosition(-5, -5, 0), tileWith(30));
  EXPECT_EQ(idAt(store, TilePosition(-5, -5, 0)), 30);
  EXPECT_EQ(store.size(), 3u);
  store.clear();
  EXPECT_TRUE(store.empty());
}

TEST(MapWindow, PositionsFollowTheOriginRowByRow) {
  MapWindow window(TilePosition(-2, 5, 3), 2, 2);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) window.append(col, row).addTileId(1 + col + 2 * row);
  }
  EXPECT_EQ(window.positionAt(3), TilePosition(-1, 6, 3));
  EXPECT_EQ(window.at(TilePosition(-1, 5, 3)).getFirstId(), 2);
  EXPECT_EQ(window.at(TilePosition(-2, 6, 3)).getX(), 0);  // the tile keeps its view cell
  EXPECT_EQ(window.find(TilePosition(-1, 6, 4)), nullptr);
  EXPECT_EQ(window.find(TilePosition(0, 5, 3)), nullptr);
  EXPECT_THROW(window.at(TilePosition(-3, 5, 3)), std::out_of_range);
  EXPECT_TRUE(MapWindow().empty());
}

}  // namespace
}  // namespace velmar
