#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

#include "assets/LocalMapCache.h"
#include "core/MapTile.h"
#include "core/TilePosition.h"

namespace velmar {
namespace {

TEST(TilePosition, EqualityAndHash) {
  TilePosition a(1, 2, 3);
  EXPECT_EQ(a, TilePosition(1, 2, 3));
  EXPECT_EQ(a.hashCode(), 1026);
  EXPECT_EQ(TilePosition(0, 0, 0).hashCode(), 0);
  EXPECT_EQ(TilePosition(1, 0, 0).hashCode(), 961);
  EXPECT_EQ(TilePosition(0, 31, 0).hashCode(), 961);
  EXPECT_NE(TilePosition(1, 0, 0), TilePosition(0, 31, 0));
  std::unordered_set<TilePosition, TilePositionHash> set{TilePosition(1, 0, 0), TilePosition(0, 31, 0)};
  EXPECT_EQ(set.size(), 2u);
}

// Large coordinates wrap at 32 bits as the stored hashes always did; the
// sanitizer build fails on signed overflow if the arithmetic is not defined.
TEST(TilePosition, HashWrapsWithoutOverflow) {
  struct Case {
    int x, y, floor;
    int32_t hash;
  } cases[] = {
      {INT_MAX, 0, 0, static_cast<int32_t>(static_cast<uint32_t>(INT_MAX) * 961u)},
      {0, INT_MIN, 7, static_cast<int32_t>(static_cast<uint32_t>(INT_MIN) * 31u + 7u)},
      {INT_MAX, INT_MAX, INT_MAX,
       static_cast<int32_t>(static_cast<uint32_t>(INT_MAX) * 961u + static_cast<uint32_t>(INT_MAX) * 31u +
                            static_cast<uint32_t>(INT_MAX))},
      {-1, -1, -1, -993},
  };
  for (const Case& c : cases) EXPECT_EQ(TilePosition(c.x, c.y, c.floor).hashCode(), c.hash) << c.x << "," << c.y;
  // 2147483647 * 961 mod 2^32, read signed.
  EXPECT_EQ(TilePosition(INT_MAX, 0, 0).hashCode(), 2147482687);
}

// The maps' hash tells apart every tile of a map area on any floor, near the
// origin, at the world's usual coordinates and below zero (hashCode() gives
// about six positions one value on a 200 x 200 area).
TEST(TilePositionHash, DistinctForEveryTileOfAnArea) {
  struct Case {
    int32_t minX, minY;
  } cases[] = {{0, 0}, {31900, 32100}, {-100, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minX << "," << c.minY);
    std::unordered_set<size_t> hashes;
    size_t tiles = 0;
    for (int32_t floor : {0, 7, 15}) {
      for (int32_t y = c.minY; y < c.minY + 200; ++y) {
        for (int32_t x = c.minX; x < c.minX + 200; ++x) {
          hashes.insert(TilePositionHash()(TilePosition(x, y, floor)));
          ++tiles;
        }
      }
    }
    EXPECT_EQ(hashes.size(), tiles);
  }
}

TEST(MapTile, NewTileIsEmpty) {
  MapTile tile(5, 6, 7);
  EXPECT_TRUE(tile.getTileIds().empty());
  for (int layer = -1; layer <= 4; ++layer) EXPECT_EQ(tile.getLayerTopId(layer), -1) << layer;
}

TEST(MapTile, IdsKeepArrivalOrderAndLayers) {
  MapTile tile(0, 0, 7);
  tile.addTileId(7);
  tile.addTileId(8);
  tile.addTileId(9);
  EXPECT_EQ(tile.getTileIds(), (std::vector<int32_t>{7, 8, 9}));
  EXPECT_EQ(tile.getLayerTopId(0), 7);
  EXPECT_EQ(tile.getLayerTopId(1), -1);
  EXPECT_EQ(tile.getLayerTopId(2), 9);
  EXPECT_EQ(tile.getLayerTopId(3), -1);
  // The returned list is a copy.
  std::vector<int32_t> ids = tile.getTileIds();
  ids.clear();
  EXPECT_EQ(tile.getTileIds().size(), 3u);
}

// Sprite 65535 (pack 255, index 255) arrives as the 16-bit -1, from the
// map stream and from the cache alike; as a ground id it must not vanish and
// hand the ground slot to the next id.
TEST(MapTile, GroundIdSixtyFiveThousandFiveHundredThirtyFiveIsKept) {
  MapTile tile(0, 0, 0);
  tile.addTileId(-1);
  EXPECT_TRUE(tile.hasFirstId());
  EXPECT_EQ(tile.getLayerTopId(0), -1);
  tile.addTileId(42);
  EXPECT_EQ(tile.getLayerTopId(0), -1);
  EXPECT_EQ(tile.getLayerTopId(2), 42);
  EXPECT_EQ(tile.getTileIds(), (std::vector<int32_t>{-1, 42}));

  MapTile cached(0, 0, 0);
  cached.addShortTileId(static_cast<int16_t>(0xFFFF));
  cached.addShortTileId(7);
  EXPECT_EQ(cached.getTileIds(), (std::vector<int32_t>{-1, 7}));
  EXPECT_FALSE(MapTile(0, 0, 0).hasFirstId());
}

TEST(MapTile, ShortIdsWidenWithSign) {
  MapTile tile(0, 0, 0);
  tile.addShortTileId(static_cast<int16_t>(2565));
  tile.addShortTileId(static_cast<int16_t>(-2));
  EXPECT_EQ(tile.getTileIds(), (std::vector<int32_t>{2565, -2}));
}

TEST(MapTile, TracePrintsTheCaller) {
  MapTile tile(0, 0, 0);
  tile.traceChanges = true;
  testing::internal::CaptureStdout();
  tile.addTileId(12);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("[CHANGE-MUT] addTileId(12) from ", 0), 0u) << out;
  EXPECT_NE(out.find("TestBody"), std::string::npos) << out;
}

TEST(LocalMapCache, PackKey) {
  EXPECT_EQ(LocalMapCache::packKey(2, 3, 1), 3 + 2 * (int64_t{1} << 30) + (int64_t{1} << 60));
  EXPECT_EQ(LocalMapCache::packKey(0, 0, 0), 0);
  // Only the floor's low 4 bits survive.
  EXPECT_EQ(LocalMapCache::packKey(0, 0, 17), LocalMapCache::packKey(0, 0, 1));
  // A negative y sign-extends over every high bit.
  EXPECT_EQ(LocalMapCache::packKey(5, -1, 3), -1);
}

TEST(LocalMapCache, PutGetAndRemove) {
  LocalMapCache cache;
  EXPECT_EQ(cache.get(1, 2, 7), nullptr);
  cache.put(1, 2, 7, {100, -3});
  ASSERT_NE(cache.get(1, 2, 7), nullptr);
  EXPECT_EQ(*cache.get(1, 2, 7), (std::vector<int16_t>{100, -3}));
  EXPECT_EQ(cache.get(2, 1, 7), nullptr);
  cache.put(1, 2, 7, {5});
  EXPECT_EQ(*cache.get(1, 2, 7), (std::vector<int16_t>{5}));
  cache.put(1, 2, 7, {});
  EXPECT_EQ(cache.get(1, 2, 7), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(LocalMapCache, RebuildsACellInOrder) {
  LocalMapCache cache;
  cache.put(10, 20, 7, {300, 301, 302});
  MapTile tile(10, 20, 7);
  for (int16_t id : *cache.get(10, 20, 7)) tile.addShortTileId(id);
  EXPECT_EQ(tile.getTileIds(), (std::vector<int32_t>{300, 301, 302}));
}

}  // namespace
}  // namespace velmar
