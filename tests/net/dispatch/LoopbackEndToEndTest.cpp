/*
 * Runs the client against a fake game server over a connection and checks what reaches the screen.
 * The test thread doubles as the render thread: waiting means pumping frames, and the calls
 * recorded meanwhile are gathered in one list that lasts for the whole test. The server side codes
 * its map messages with an encoder whose ranking must advance in step with the client's, so
 * messages are coded in the order they are sent.
 */
#include <chrono>
#include <thread>

#include "DispatchTestSupport.h"

namespace velmar::dispatchtest {
namespace {

class LoopbackEndToEndTest : public DispatchFixture {
 protected:
  void SetUp() override {
    // The tile helper below makes ids from 1 to 1390, which 1400 symbols cover.
    useDictionary(1400);
    settings.viewWidth = 29;
    settings.viewHeight = 21;
  }

  // Returns null when no connection arrives or the client has not begun enciphering within the
  // default five seconds, so callers must check the result before sending.
  std::shared_ptr<test::FakeGameConnection> connectAndSwitch() {
    client->connect(server.host(), server.port());
    auto connection = server.waitForConnection();
    if (connection == nullptr) return nullptr;
    if (!waitFor([&] { return connection->clientEnciphers(); })) return nullptr;
    return connection;
  }

  // Pumps the render thread until the condition holds; collects the calls.
  bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      app.frame();
      Calls calls = rec.take();
      seen.insert(seen.end(), calls.begin(), calls.end());
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look after the deadline, so a condition met during the final sleep still counts.
    return condition();
  }
  // Counts since the start of the test, not since the last wait. A second connection therefore has
  // to ask for two calls.
  bool saw(const std::string& call, size_t times = 1) {
    return static_cast<size_t>(std::count(seen.begin(), seen.end(), call)) >= times;
  }
  size_t mapCount() {
    std::lock_guard<std::mutex> lock(screen.mapMutex);
    return screen.maps.size();
  }

  Bytes initialWorldData(mapgen::MapStreamEncoder& encoder, const std::vector<int>& symbols) {
    // With its last byte: a message may follow in the same frame.
    return msg(13).bytes(encoder.tiles({symbols})).u8(0).u8(0).u8(0);
  }

  // Repeatable tiles with mixed stack sizes. With seed 1, tile 0 gets [15], tile 3 gets [35, 36]
  // and tile 5 stays empty. The wrap at 1390 keeps ids away from 0, the terminator.
  std::vector<std::vector<int>> tiles(size_t count, int seed) {
    std::vector<std::vector<int>> out(count);
    for (size_t i = 0; i < count; ++i) {
      int base = static_cast<int>((i * 7 + static_cast<size_t>(seed) * 13) % 1390) + 1;
      if (i % 5 != 0) out[i].push_back(base);
      if (i % 3 == 0) out[i].push_back(base % 1390 + 1);
    }
    return out;
  }

  static std::map<TilePosition, std::vector<int>> idsOf(const TileMap& map) {
    std::map<TilePosition, std::vector<int>> out;
    for (const auto& [p, tile] : map) out[p] = tile.getTileIds();
    return out;
  }

  test::FakeGameServer server;
  Calls seen;
};

TEST_F(LoopbackEndToEndTest, ServerStreamsWindowShiftsAndAPositionMap) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // One encoder serves the whole connection, because the symbols in the first message already move
  // the ranking.
  mapgen::MapStreamEncoder coder(generated);
  connection->send(mapgen::payloadOf({initialWorldData(coder, {1, 2, 3})}));
  ASSERT_TRUE(waitFor([&] { return saw("host.showGameScreen()"); }));
  EXPECT_TRUE(connection->waitForOpcode(14));  // the enter-game message

  auto window = tiles(29 * 21, 1);
  auto right = tiles(21, 2);
  auto down = tiles(29, 3);
  connection->send(mapgen::payloadOf({msg(100).bytes(coder.window(window))}));
  // Two shifts in one frame, then a position map in three chunks.
  connection->send(mapgen::payloadOf({msg(102).bytes(coder.tiles(right)), msg(103).bytes(coder.tiles(down))}));
  std::vector<mapgen::PositionEntry> entries{{5, 6, 7, 100}, {-3, 9, 7, 200}, {1000, 2000, 6, 300}};
  for (const Bytes& chunk : mapgen::positionMapChunks(mapgen::positionMap(entries), 16)) {
    connection->send(mapgen::payloadOf({chunk}));
  }
  // Three maps are the window and the two strips; the position map is merged separately with its
  // three entries.
  ASSERT_TRUE(waitFor([&] { return mapCount() == 3 && saw("mergeServerMinimapTiles(3)"); }));

  std::lock_guard<std::mutex> lock(screen.mapMutex);
  std::map<TilePosition, std::vector<int>> expectedWindow, expectedRight, expectedDown;
  for (size_t i = 0; i < window.size(); ++i) {
    // The player stands at (100, 200), so the window starts at (100 - 14, 200 - 10). Index 30
    // lands on (87, 191).
    expectedWindow[TilePosition(86 + static_cast<int>(i % 29), 190 + static_cast<int>(i / 29), 7)] = window[i];
  }
  // After 102 the player is at (101, 200): the new column is x = 101 + 14.
  for (size_t i = 0; i < right.size(); ++i) expectedRight[TilePosition(115, 190 + static_cast<int>(i), 7)] = right[i];
  // After 103 at (101, 201): the new row is y = 201 + 10.
  for (size_t i = 0; i < down.size(); ++i) expectedDown[TilePosition(87 + static_cast<int>(i), 211, 7)] = down[i];
  EXPECT_EQ(idsOf(screen.maps[0]), expectedWindow);
  EXPECT_EQ(idsOf(screen.maps[1]), expectedRight);
  EXPECT_EQ(idsOf(screen.maps[2]), expectedDown);
  ASSERT_EQ(screen.merged.size(), 1u);
  EXPECT_EQ(screen.merged[0].at(TilePosition(1000, 2000, 6)), 300);
  EXPECT_EQ(environment.getPlayerPosition(), TilePosition(101, 201, 7));
}

TEST_F(LoopbackEndToEndTest, ReconnectWithoutDisconnectDecodesFromTheFileRanking) {
  auto first = connectAndSwitch();
  ASSERT_NE(first, nullptr);
  mapgen::MapStreamEncoder old(generated);
  // Ids at ranks 1 and 2 leave the terminator at rank 1: a stale ranking
  // would not see the end of the next symbol list.
  first->send(mapgen::payloadOf({initialWorldData(old, {1, 2})}));
  ASSERT_TRUE(waitFor([&] { return saw("host.showGameScreen()"); }));

  // The reconnect after character creation: connect again, no disconnect.
  auto second = connectAndSwitch();
  ASSERT_NE(second, nullptr);
  // The new encoder starts from the file's order, so the symbol list decodes only if the client
  // went back to it as well.
  mapgen::MapStreamEncoder fresh(generated);
  auto window = tiles(29 * 21, 4);
  second->send(mapgen::payloadOf({initialWorldData(fresh, {7, 8}), msg(100).bytes(fresh.window(window))}));
  ASSERT_TRUE(waitFor([&] { return saw("host.showGameScreen()", 2) && mapCount() >= 1; }));
  // A symbol list that failed to decode would show up here as a loading error.
  for (const std::string& call : seen) EXPECT_EQ(call.find("loading.onError"), std::string::npos) << call;
  std::lock_guard<std::mutex> lock(screen.mapMutex);
  EXPECT_EQ(screen.maps.back().size(), 29u * 21u);
}

}  // namespace
}  // namespace velmar::dispatchtest
