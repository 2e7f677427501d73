/*
 * Checks how a position map sent in chunks gets from server messages to the minimap. The assembler
 * joins numbered chunks into one block of bytes, and the decoder reads a version byte, an
 * announced entry count and a gzip stream from it. Several cases press on the limits, where a bad
 * header, a broken stream or too much inflated data gives no map. The fixture tests feed whole
 * messages and then run the posted tasks, because the merge happens in a task and not while a
 * message is read.
 */
#include "DispatchTestSupport.h"
#include "net/map/PositionMapAssembler.h"
#include "net/map/PositionMapDecoder.h"

namespace velmar::dispatchtest {
namespace {

using mapgen::PositionEntry;

// The positions all differ, so the decoded map has as many elements as this list, which the size
// checks rely on. Going from 11 to -5 in x gives a negative delta.
const std::vector<PositionEntry> kEntries{{10, 20, 7, 256}, {11, 20, 7, 257}, {-5, 3, 6, 40000}, {-5, 4, 8, 1}};

PositionMap mapOf(const std::vector<PositionEntry>& entries) {
  PositionMap map;
  for (const auto& e : entries) map[TilePosition(e.x, e.y, e.floor)] = e.value;
  return map;
}

TEST(PositionMapDecoderTest, DecodesDeltasAndValues) {
  auto map = PositionMapDecoder::decode(mapgen::positionMap(kEntries));
  ASSERT_TRUE(map);
  EXPECT_EQ(*map, mapOf(kEntries));
}

TEST(PositionMapDecoderTest, BadHeadersAndBrokenStreamsGiveNoMap) {
  Bytes good = mapgen::positionMap(kEntries);
  // A gzip stream ends in eight bytes of checksum and length, so losing six damages only that
  // trailer. Even then there must be no map.
  Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() - 6));
  // Version 2 and count 4 (8 in zigzag form) are valid, and so is the gzip header, whose tenth
  // byte is the first 0xFF. The next 0xFF opens a deflate block of the reserved type 3, so
  // inflating fails there.
  Bytes garbage{2, 8, 0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"version 1", mapgen::positionMap(kEntries, 1)},
      {"count 0", mapgen::positionMap(kEntries, 2, 0)},
      {"count 4000001", mapgen::positionMap(kEntries, 2, 4000001)},
      {"gzip cut short", cut},
      {"not gzip", garbage},
      {"two bytes", Bytes{2, 2}},
      {"no entries", mapgen::positionMap({}, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(PositionMapDecoder::decode(c.bytes));
  }
  // The count limit is inclusive: 4000000 passes although only four entries follow.
  EXPECT_TRUE(PositionMapDecoder::decode(mapgen::positionMap(kEntries, 2, 4000000)));
}

TEST(PositionMapDecoderTest, FewerEntriesThanAnnouncedStopsAtTheEndOfTheData) {
  auto map = PositionMapDecoder::decode(mapgen::positionMap(kEntries, 2, 100));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), kEntries.size());
  // More entries than announced: the rest is not read.
  map = PositionMapDecoder::decode(mapgen::positionMap(kEntries, 2, 2));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), 2u);
}

// Values are zigzag coded: 0x80 0x01 is 128 and gives 64, and 3 gives -2. In the six byte case the
// group 0x7F at bit 35 lands at bit 3 (35 modulo 32) and makes 1016, which halves to 508; the
// trailing 0x05 stays unread.
TEST(PositionMapDecoderTest, VarintEdgeValues) {
  struct Case {
    Bytes bytes;
    int32_t value;
    size_t used;
  } cases[] = {
      {{0x03}, -2, 1},
      {{0x80, 0x01}, 64, 2},
      {{0x00}, 0, 1},
      {{0x01}, -1, 1},
      {{0xFE, 0xFF, 0xFF, 0xFF, 0x0F}, 2147483647, 5},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -2147483647 - 1, 5},
      // The group at bit 35 is the last one read, whatever its top bit.
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0xFF, 0x05}, 508, 6},
      {{0x80}, 0, 1},  // the data ends inside the varint
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(PositionMapDecoder::readVarint(c.bytes.data(), c.bytes.size(), pos), c.value);
    EXPECT_EQ(pos, c.used);
  }
}

TEST(PositionMapDecoderTest, GzipBombIsCutOffAtTwentyFourBytesPerAnnouncedEntry) {
  // 16 MiB of zeros squeeze into a few KiB; two entries announced.
  Bytes zeros(16u << 20, 0);
  Bytes bomb{2};
  Bytes count = mapgen::zigzagVarint(2);
  bomb.insert(bomb.end(), count.begin(), count.end());
  Bytes gz = mapgen::gzipBytes(zeros);
  zeros = Bytes();
  bomb.insert(bomb.end(), gz.begin(), gz.end());
  EXPECT_FALSE(PositionMapDecoder::decode(bomb));
  // Two entries at 24 bytes each allow 48 bytes. The last argument is the size reserved at first,
  // here four bytes per entry.
  EXPECT_FALSE(PositionMapDecoder::inflateGzip(gz.data(), gz.size(), 48, 8));
  // The same stream inflates when the limit equals its exact size, so the refusals above come from
  // the limit and not from the data.
  EXPECT_TRUE(PositionMapDecoder::inflateGzip(gz.data(), gz.size(), 16u << 20, 8));
}

TEST(PositionMapDecoderTest, AnnouncedCountReservesOnlyALittleUpFront) {
  // Four million entries announced, a few bytes sent: nothing near 16 MiB is held.
  Bytes small = mapgen::gzipBytes(Bytes(12, 0));
  auto inflated = PositionMapDecoder::inflateGzip(small.data(), small.size(),
                                                  PositionMapDecoder::kMaxEntries * PositionMapDecoder::kMaxBytesPerEntry,
                                                  PositionMapDecoder::kMaxEntries * 4);
  ASSERT_TRUE(inflated);
  EXPECT_EQ(inflated->size(), 12u);
  EXPECT_LE(inflated->capacity(), 1u << 20);
}

TEST(PositionMapAssemblerTest, ChunksJoinInIndexOrderAndAnotherCountStartsOver) {
  PositionMapAssembler chunks;
  EXPECT_FALSE(chunks.receive(1, 2, {3, 4}));
  EXPECT_FALSE(chunks.receive(1, 2, {5, 6}));  // a repeat replaces, not counts
  EXPECT_EQ(chunks.filledCount(), 1);
  auto joined = chunks.receive(0, 2, {1, 2});
  ASSERT_TRUE(joined);
  EXPECT_EQ(*joined, Bytes({1, 2, 5, 6}));
  EXPECT_EQ(chunks.expectedCount(), 0);

  EXPECT_FALSE(chunks.receive(1, 2, {3}));
  EXPECT_FALSE(chunks.receive(0, 3, {9}));  // another count drops the first map
  // Had the {3} of the first two-chunk map survived, this chunk would complete it and return {1,
  // 3}.
  EXPECT_FALSE(chunks.receive(0, 2, {1}));
  EXPECT_EQ(*chunks.receive(1, 2, {2}), Bytes({1, 2}));
  // Out of range is ignored.
  EXPECT_FALSE(chunks.receive(2, 2, {1}));
  EXPECT_FALSE(chunks.receive(0, 0, {1}));
  EXPECT_EQ(chunks.expectedCount(), 0);
}

TEST(PositionMapAssemblerTest, HeldBytesAreCapped) {
  PositionMapAssembler chunks;
  const Bytes chunk(65535, 7);
  int accepted = 0;
  for (int i = 0; i < 1100; ++i) {
    chunks.receive(i, 65535, chunk);
    // A chunk that would pass the cap empties the assembler, and the loop sees this as a filled
    // count of 0. With 65535 chunks announced, the map cannot complete within the loop and cause
    // the same reset.
    if (chunks.filledCount() == 0) break;
    ++accepted;
    ASSERT_LE(chunks.heldBytes(), PositionMapAssembler::kMaxHeldBytes);
  }
  EXPECT_EQ(accepted, static_cast<int>(PositionMapAssembler::kMaxHeldBytes / 65535));
  EXPECT_EQ(chunks.heldBytes(), 0u);
}

class PositionMapMessageTest : public DispatchFixture {};

TEST_F(PositionMapMessageTest, ChunksOutOfOrderReachTheMinimapOnTheRenderThread) {
  auto messages = mapgen::positionMapChunks(mapgen::positionMap(kEntries), 20);
  ASSERT_GE(messages.size(), 2u);
  std::reverse(messages.begin(), messages.end());
  for (const Bytes& m : messages) EXPECT_TRUE(feed({m}).empty());
  EXPECT_EQ(runTasks(), Calls({"mergeServerMinimapTiles(4)"}));
  EXPECT_EQ(screen.merged.back(), mapOf(kEntries));
}

TEST_F(PositionMapMessageTest, BrokenMapIsDroppedSilentlyAndTheWalkGoesOn) {
  auto messages = mapgen::positionMapChunks(mapgen::positionMap(kEntries, 1), 1000);
  messages.push_back(msg(133).u8(4));
  EXPECT_EQ(feed(messages), Calls({"onPlayerAction(4)"}));
  EXPECT_TRUE(runTasks().empty());
}

TEST_F(PositionMapMessageTest, MergeNeedsTheGameScreenAsWorldListener) {
  client->setWorldEventListener(nullptr);
  feed(mapgen::positionMapChunks(mapgen::positionMap(kEntries), 1000));
  EXPECT_TRUE(runTasks().empty());
}

}  // namespace
}  // namespace velmar::dispatchtest
