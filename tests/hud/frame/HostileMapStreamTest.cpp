#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HudLoopback.h"
#include "core/ViewWindow.h"
#include "hud/chat/ChatPanel.h"
#include "net/map/MapStreamDecoder.h"

namespace velmar::test {
namespace {

using gametest::msg;
using Bytes = std::vector<uint8_t>;

// Map messages a hostile or broken server may send, then a chat line: the
// line reaches the HUD the player sees, and what the client keeps of the
// map stays within the view's size.
class HostileMapStream : public windowtest::HudLoopback {
 protected:
  static constexpr size_t kViewCells = 29 * 21;
  static constexpr size_t kMaxFrame = 59'990;

  ChatPanel& chat() { return *gameUi->chatPanel(); }
  const WorldState& world() { return game.current()->world(); }

  // A well-formed full window as large as a frame holds: plain tiles and
  // one cell stacked with as many ids as fit.
  Bytes maximalWindow() {
    std::vector<std::vector<int>> tiles(kViewCells, std::vector<int>{5});
    size_t stack = 400'000;
    for (;;) {
      tiles[100].assign(stack, 7);
      mapgen::MapStreamEncoder probe(generated);
      const size_t size = probe.window(tiles).size() + 1;
      if (size <= kMaxFrame) break;
      stack = stack * kMaxFrame / size - 16;
    }
    return msg(100).bytes(encoder->window(tiles));
  }
  // Random bytes after the opcode of a full window.
  static Bytes randomWindow(uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(kMaxFrame);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    bytes[0] = 100;
    return bytes;
  }
  Bytes initialWorldData() { return msg(13).bytes(encoder->tiles({{4}})).u8(0).u8(0).u8(0); }

  // Sends a global line and waits until the HUD shows it.
  bool globalLineShown(const std::string& text) {
    connection->send(mapgen::payloadOf({msg(171).text("[Global] Ann").text(text)}));
    const std::string wanted = "[#00FF00]Ann[]: " + text;
    return waitFor(
        [&] {
          const auto& lines = chat().history().lines(ChatChannel::GLOBAL);
          return !lines.empty() && lines.back() == wanted;
        },
        60'000);
  }

  size_t largestCell() {
    size_t largest = 0;
    for (const auto& [cell, tile] : world().tileMap()) largest = std::max(largest, tile.idCount());
    return largest;
  }
};

TEST_F(HostileMapStream, AChatLineAfterAnOddMapMessageReachesTheHudOfTheSameScreen) {
  struct Case {
    const char* name;
    std::function<Bytes()> frame;
  };
  const Case cases[] = {
      {"a maximal well-formed window", [&] { return mapgen::payloadOf({maximalWindow()}); }},
      {"a window cut short", [&] {
         Bytes cut = encoder->window(std::vector<std::vector<int>>(kViewCells, std::vector<int>{3, 4}));
         cut.resize(cut.size() / 2);
         return mapgen::payloadOf({msg(100).bytes(cut)});
       }},
      {"random bytes", [] { return randomWindow(7); }},
      {"a window and initial world data again",
       [&] { return mapgen::payloadOf({msg(100).bytes(encoder->window(window(3))), initialWorldData()}); }},
  };
  GameScreen* screen = game.current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection->send(c.frame());
    EXPECT_TRUE(globalLineShown(std::string("after ") + c.name));
    EXPECT_EQ(game.screens.size(), 1u) << "the world is entered once per connection";
    EXPECT_EQ(game.current(), screen);
    EXPECT_LE(largestCell(), MapStreamDecoder::kMaxTileIds);
  }
}

TEST_F(HostileMapStream, WhatHostileMapMessagesLeaveBehindStaysWithinTheViewsSize) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    connection->send(randomWindow(seed));
    connection->send(mapgen::payloadOf({maximalWindow()}));
  }
  ASSERT_TRUE(globalLineShown("still here"));
  EXPECT_EQ(game.screens.size(), 1u);
  // The world keeps the view and its margin, each cell a ground and a few
  // dozen items at most; the decoder twice the view.
  EXPECT_LE(world().tileMap().size(), kViewCells + kViewCells / 2);
  EXPECT_LE(largestCell(), MapStreamDecoder::kMaxTileIds);
  EXPECT_LE(client->dispatcher().mapDecoder().viewTileCount(), 2 * kViewCells);
  size_t viewIds = 0;
  for (const auto& [cell, tile] : client->dispatcher().mapDecoder().viewTiles()) viewIds += tile.idCount();
  EXPECT_LE(viewIds, 2 * kViewCells * MapStreamDecoder::kMaxTileIds);
}

TEST_F(HostileMapStream, AFloodOfStripsLeavesTheViewWhatTheServerSent) {
  connection->send(mapgen::payloadOf({msg(100).bytes(encoder->window(window(3)))}));
  std::vector<Bytes> pending;
  size_t pendingBytes = 0, strips = 0;
  auto shift = [&](int opcode) {
    std::vector<std::vector<int>> cells(opcode == 102 || opcode == 104 ? 21 : 29);
    for (size_t i = 0; i < cells.size(); ++i) {
      cells[i] = {1 + static_cast<int>((strips * 31 + i * 7) % 1399)};
      if (i % 4 == 0) cells[i].push_back(1 + static_cast<int>((strips + i) % 1399));
    }
    ++strips;
    pending.push_back(msg(opcode).bytes(encoder->tiles(cells)));
    pendingBytes += pending.back().size();
    if (pendingBytes > 40'000) {
      connection->send(mapgen::payloadOf(pending));
      pending.clear();
      pendingBytes = 0;
    }
  };
  // 20 000 strips without a frame in between: far away, nearly back, and
  // one step down to a cell not passed before.
  for (int step = 0; step < 10'000; ++step) shift(102);
  for (int step = 0; step < 9'999; ++step) shift(104);
  shift(103);
  if (!pending.empty()) connection->send(mapgen::payloadOf(pending));
  // No frame until the reader has decoded them all: they wait for one apply.
  const TilePosition end(101, 101, 7);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (settings.getPlayerPosition() != end && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(settings.getPlayerPosition(), end);
  ASSERT_TRUE(globalLineShown("after the flood"));

  const TileMap sent = client->dispatcher().mapDecoder().viewTiles();
  const ViewWindow view = ViewWindow::fromSettings(settings);
  size_t inView = 0;
  for (const auto& [cell, tile] : sent) {
    if (!view.isInView(cell)) continue;
    ++inView;
    auto shown = world().tileMap().find(cell);
    ASSERT_NE(shown, world().tileMap().end()) << cell.getX() << "," << cell.getY();
    EXPECT_EQ(shown->second.getTileIds(), tile.getTileIds()) << cell.getX() << "," << cell.getY();
  }
  EXPECT_EQ(inView, kViewCells);
  EXPECT_LE(world().tileMap().size(), kViewCells + kViewCells / 2);
}

}  // namespace
}  // namespace velmar::test
