#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ViewWindow.h"
#include "world/MapWindowSlot.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"

namespace velmar {
namespace {

// A player walking over a streamed map: every step gives the row or column
// that enters the view, as the server sends it. Each message's cells carry
// the message's number as their ground, so a stale cell shows.
class StreamedWalk {
 public:
  StreamedWalk(TilePosition start, int width, int height) : player_(start), width_(width), height_(height) {}

  ViewWindow view() const { return ViewWindow(player_, width_, height_); }
  MapWindow full() { return cells(0, 0, width_, height_); }
  MapWindow step(int dx, int dy) {
    player_ = TilePosition(player_.getX() + dx, player_.getY() + dy, player_.getFloor());
    if (dx != 0) return cells(dx > 0 ? width_ - 1 : 0, 0, 1, height_);
    return cells(0, dy > 0 ? height_ - 1 : 0, width_, 1);
  }
  // One cell of the view, by its index.
  MapWindow cell(int index) { return cells(index % width_, index / width_, 1, 1); }
  // Up or down a floor, without a window (the strips after it come on the new floor).
  void changeFloor(int delta) { player_ = TilePosition(player_.getX(), player_.getY(), player_.getFloor() + delta); }

 private:
  MapWindow cells(int col0, int row0, int width, int height) {
    const ViewWindow v = view();
    const int minX = player_.getX() - v.leftTiles(), minY = player_.getY() - v.upTiles();
    MapWindow window(TilePosition(minX + col0, minY + row0, player_.getFloor()), width, height);
    ++message_;
    for (int row = row0; row < row0 + height; ++row) {
      for (int col = col0; col < col0 + width; ++col) {
        MapTile& tile = window.append(col, row);
        tile.addTileId(message_);
        if ((col + row) % 5 == 0) tile.addTileId(7000 + col);
      }
    }
    return window;
  }

  TilePosition player_;
  int width_, height_;
  int message_ = 0;
};

struct Message {
  MapWindow window;
  ViewWindow view;
  bool full;
};

// A script of moves: R, L, U, D steps (with a count), F a full window,
// c a single cell (by view index), f a floor change (by the count), P and a
// direction a step whose strip is still on its way when the apply runs.
std::vector<Message> play(StreamedWalk& walk, const std::string& script) {
  std::vector<Message> out;
  std::istringstream moves(script);
  std::string move;
  while (moves >> move) {
    const char kind = move[0];
    const int n = move.size() > 1 && kind != 'P' ? std::stoi(move.substr(1)) : 1;
    if (kind == 'F') {
      out.push_back({walk.full(), walk.view(), true});
    } else if (kind == 'c') {
      out.push_back({walk.cell(n), walk.view(), false});
    } else if (kind == 'f') {
      walk.changeFloor(n);
    } else if (kind == 'P') {
      walk.step(move[1] == 'R' ? 1 : move[1] == 'L' ? -1 : 0, move[1] == 'D' ? 1 : move[1] == 'U' ? -1 : 0);
    } else {
      const int dx = kind == 'R' ? 1 : kind == 'L' ? -1 : 0, dy = kind == 'D' ? 1 : kind == 'U' ? -1 : 0;
      for (int i = 0; i < n; ++i) {
        MapWindow strip = walk.step(dx, dy);
        out.push_back({std::move(strip), walk.view(), false});
      }
    }
  }
  return out;
}

using CellIds = std::map<TilePosition, std::vector<int32_t>>;

CellIds idsOf(const WorldTileMap& tiles) {
  CellIds out;
  for (const auto& [position, tile] : tiles) {
    EXPECT_EQ(TilePosition(tile.getX(), tile.getY(), tile.getFloor()), position);
    out[position] = tile.getTileIds();
  }
  return out;
}

// "" when both hold the same cells; else the first cell that differs.
std::string firstDifference(const CellIds& got, const CellIds& wanted) {
  auto describe = [](const TilePosition& p) {
    return "(" + std::to_string(p.getX()) + "," + std::to_string(p.getY()) + "," + std::to_string(p.getFloor()) + ")";
  };
  for (const auto& [position, ids] : wanted) {
    auto it = got.find(position);
    if (it == got.end()) return "missing " + describe(position);
    if (it->second != ids) return "other ids at " + describe(position);
  }
  for (const auto& [position, ids] : got) {
    if (wanted.count(position) == 0) return "extra " + describe(position);
  }
  return "";
}

// What the world held before the messages: a few cells and ground items
// near the start and far from it.
void seed(WorldState& world) {
  for (const TilePosition& p : {TilePosition(100, 100, 7), TilePosition(101, 100, 7), TilePosition(400, 100, 7),
                                TilePosition(100, 100, 6)}) {
    MapTile tile(p.getX(), p.getY(), p.getFloor());
    tile.addTileId(9);
    world.tileMap().insert_or_assign(p, std::move(tile));
    world.groundItems()[p] = 3;
    world.groundItemTiers()[p] = 1;
  }
}

// Every message applied on its own, in arrival order, then the one prune
// of the apply: what the render thread would show had it taken them all at
// once without folding.
void applyInOrder(WorldState& world, const std::vector<Message>& messages, const ViewWindow& finalView) {
  WorldMapUpdater updater(world);
  const ViewWindow unbounded(finalView.player(), 1 << 20, 1 << 20);
  for (const Message& m : messages) {
    PendingMapWindow alone;
    if (m.full) {
      alone.addFull(m.window);
    } else {
      alone.addPartial(m.window, unbounded);
    }
    updater.apply(std::move(alone), unbounded);
  }
  updater.pruneIfLarge(finalView);
}

TEST(PendingMapWindowTest, FoldedStripsGiveWhatApplyingThemInOrderGives) {
  struct Case {
    const char* name;
    const char* script;
    bool trims;  // the fold outgrows its bound and drops cells
    // Every cell matches, not only the view's: false where cells that left
    // the kept area come back into the margin but never into the view (the
    // in-order apply still holds them, stale; the fold dropped them).
    bool whole;
  };
  const Case cases[] = {
      {"overlapping strips", "R3 L3 R3 U2 D2 c300 R1 c5 L1", false, true},
      {"strips across a full window", "R5 U3 F R5 L2 c100 D4", false, true},
      {"a full window after a long walk", "R150 F L3 c0", false, true},
      {"a walk far away and back", "R150 L150", true, true},
      {"single cells along a long walk", "R40 c0 R40 c600 R40 c304 R40 c1", true, true},
      {"a floor change after a long walk", "R120 f-1 R60", true, true},
      {"floors changing and back", "R10 f-1 L110 f1 R5", true, true},
      {"a window on another floor, then a walk", "f-1 F R130 f1 L4", true, true},
      {"far away round a corner and back", "R120 D80 L120 U80", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamedWalk walk(TilePosition(100, 100, 7), 29, 21);
    const std::vector<Message> messages = play(walk, c.script);

    WorldState folded;
    seed(folded);
    MapWindowSlot slot;
    for (const Message& m : messages) slot.offer(m.window, m.view);
    PendingMapWindow pending = slot.take();
    EXPECT_EQ(pending.trimmed(), c.trims);
    WorldMapUpdater(folded).apply(std::move(pending), walk.view());

    WorldState inOrder;
    seed(inOrder);
    applyInOrder(inOrder, messages, walk.view());

    const CellIds got = idsOf(folded.tileMap());
    const CellIds wanted = idsOf(inOrder.tileMap());
    if (c.whole) {
      EXPECT_EQ(firstDifference(got, wanted), "");
    }
    CellIds gotInView, wantedInView;
    for (const auto& [position, ids] : got) {
      EXPECT_EQ(wanted.count(position) ? wanted.at(position) : std::vector<int32_t>{}, ids) << "stale or extra";
      if (walk.view().isInView(position)) gotInView[position] = ids;
    }
    for (const auto& [position, ids] : wanted) {
      if (walk.view().isInView(position)) wantedInView[position] = ids;
    }
    EXPECT_EQ(firstDifference(gotInView, wantedInView), "");
    EXPECT_EQ(folded.groundItems(), inOrder.groundItems());
    EXPECT_EQ(folded.groundItemTiers(), inOrder.groundItemTiers());
  }
}

TEST(PendingMapWindowTest, AFloodOfStripsStaysWithinTheViewsSizeAndShowsEveryNewestCell) {
  // 100 000 steps in legs of 1 to 40 steps in a random direction: long
  // walks away, returns and crossings. newest: the message that last sent
  // each cell.
  StreamedWalk walk(TilePosition(1000, 1000, 7), 29, 21);
  const size_t viewCells = 29 * 21;
  std::mt19937 random(11);
  PendingMapWindow pending;
  std::unordered_map<TilePosition, int32_t, TilePositionHash> newest;
  size_t largest = 0;
  for (int steps = 0; steps < 100'000;) {
    const int direction = static_cast<int>(random() % 4);
    const int leg = 1 + static_cast<int>(random() % 40);
    const int dx = direction == 0 ? 1 : direction == 1 ? -1 : 0, dy = direction == 2 ? 1 : direction == 3 ? -1 : 0;
    for (int i = 0; i < leg; ++i, ++steps) {
      const MapWindow strip = walk.step(dx, dy);
      for (size_t k = 0; k < strip.size(); ++k) newest[strip.positionAt(k)] = strip.tiles()[k].getFirstId();
      pending.addPartial(strip, walk.view());
      largest = std::max(largest, pending.cells().size());
    }
  }
  // Within four views (the view and its margin on one floor, twice over),
  // where the strips held over a hundred views.
  EXPECT_LE(largest, 4 * viewCells);
  EXPECT_GT(newest.size(), 100 * viewCells);

  WorldState world;
  WorldMapUpdater(world).apply(std::move(pending), walk.view());
  // Every cell of the view holds what the newest strip gave it; no cell
  // held is stale.
  const ViewWindow v = walk.view();
  const TilePosition& p = v.player();
  for (int x = p.getX() - v.leftTiles(); x <= p.getX() + v.rightTiles(); ++x) {
    for (int y = p.getY() - v.upTiles(); y <= p.getY() + v.downTiles(); ++y) {
      const TilePosition cell(x, y, p.getFloor());
      if (newest.count(cell) == 0) continue;  // never sent
      ASSERT_EQ(world.tileMap().count(cell), 1u) << x << "," << y;
      EXPECT_EQ(world.tileMap().at(cell).getFirstId(), newest.at(cell)) << x << "," << y;
    }
  }
  for (const auto& [cell, tile] : world.tileMap()) EXPECT_EQ(tile.getFirstId(), newest.at(cell));
}

TEST(PendingMapWindowTest, ATrimKeepsWhatAnApplyTwoStepsAwayKeeps) {
  // The apply reads the view when it runs: the player may have moved on,
  // with the strips still on their way. Walk until the newest strip trims.
  StreamedWalk walk(TilePosition(100, 100, 7), 29, 21);
  std::vector<Message> messages;
  PendingMapWindow pending;
  for (size_t before = 0; pending.cells().size() >= before;) {
    before = pending.cells().size();
    messages.push_back({walk.step(1, 0), walk.view(), false});
    pending.addPartial(messages.back().window, messages.back().view);
  }
  struct Case {
    int dx, dy;
  } cases[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {-2, 2}};
  for (const Case& k : cases) {
    const TilePosition p = walk.view().player();
    const ViewWindow applyView(TilePosition(p.getX() + k.dx, p.getY() + k.dy, p.getFloor()), 29, 21);
    WorldState folded;
    WorldMapUpdater(folded).apply(pending, applyView);
    WorldState inOrder;
    applyInOrder(inOrder, messages, applyView);
    EXPECT_EQ(firstDifference(idsOf(folded.tileMap()), idsOf(inOrder.tileMap())), "") << k.dx << "," << k.dy;
  }
}

TEST(PendingMapWindowTest, AFullWindowDropsTheFoldBeforeIt) {
  StreamedWalk walk(TilePosition(100, 100, 7), 29, 21);
  PendingMapWindow pending;
  for (int i = 0; i < 200; ++i) pending.addPartial(walk.step(1, 0), walk.view());
  ASSERT_TRUE(pending.trimmed());
  pending.addFull(walk.full());
  EXPECT_TRUE(pending.cells().empty());
  EXPECT_FALSE(pending.trimmed());
  pending.addPartial(walk.step(0, 1), walk.view());
  EXPECT_EQ(pending.cells().size(), 29u);
  ASSERT_TRUE(pending.full().has_value());
  EXPECT_EQ(pending.full()->size(), 29u * 21u);
}

}  // namespace
}  // namespace velmar
