#include <gtest/gtest.h>

#include <set>

#include "world/Creature.h"
#include "world/TileOccupancy.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace velmar {
namespace {

struct Occupants {
  explicit Occupants(std::vector<std::string> rows) {
    world = test::AsciiMapBuilder(std::move(rows)).creature('Q', 1).build();
    world.fill(state);
  }
  int idOf(char letter) const { return world.creature(letter).id; }
  test::AsciiWorld world;
  WorldState state;
  int64_t now = 10'000;
  TileOccupancy occupancy{state, [this] { return now; }};
};

TEST(TileOccupancy, AMonsterMidStepHoldsBothTilesUntilItsStepEnds) {
  Occupants o({"M.."});
  TilePosition a(100, 100, 7), b(101, 100, 7), c(102, 100, 7);
  // The step message arrives at 10 000: 700 ms step + 120 ms settle.
  o.state.stepCreature(o.idOf('M'), 1, 10'000, 64);
  for (int64_t at : {10'000, 10'819}) {
    SCOPED_TRACE(at);
    o.now = at;
    EXPECT_TRUE(o.occupancy.isMonsterOn(a)) << "its position until it arrives";
    EXPECT_TRUE(o.occupancy.isMonsterOn(b)) << "the running step's destination";
    EXPECT_FALSE(o.occupancy.isMonsterOn(c));
  }
  o.now = 10'820;
  EXPECT_TRUE(o.occupancy.isMonsterOn(a)) << "no update ran: still drawn on A";
  EXPECT_FALSE(o.occupancy.isMonsterOn(b));
  o.state.findCreature(o.idOf('M'))->update(1.0f);
  EXPECT_FALSE(o.occupancy.isMonsterOn(a));
  EXPECT_TRUE(o.occupancy.isMonsterOn(b));
}

// The listed tiles are exactly those isMonsterOn holds for, at each moment
// of a monster's step: its own tile, the running step's destination, and
// nothing of NPCs, players or invisible monsters.
TEST(TileOccupancy, ListedMonsterTilesAreTheTilesMonstersAreOn) {
  Occupants o({
      "M..N",
      "K.P.",
      "Q..M",
  });
  o.state.stepCreature(o.idOf('M'), 1, 10'000, 64);
  o.state.stepCreature(o.idOf('P'), 1, 10'000, 64);
  o.state.findCreature(o.world.creatures.back().id)->setVisible(false);  // the second M
  for (int64_t at : {10'000, 10'819, 10'820}) {
    SCOPED_TRACE(at);
    o.now = at;
    std::set<TilePosition> on;
    for (int32_t y = 99; y <= 103; ++y) {
      for (int32_t x = 99; x <= 104; ++x) {
        if (o.occupancy.isMonsterOn(TilePosition(x, y, 7))) on.insert(TilePosition(x, y, 7));
      }
    }
    std::vector<TilePosition> listed;
    ASSERT_TRUE(o.occupancy.listMonsterTiles(listed));
    EXPECT_EQ(std::set<TilePosition>(listed.begin(), listed.end()), on);
    EXPECT_FALSE(on.empty());
  }
}

TEST(TileOccupancy, WhatATapOnASharedTileMeans) {
  // P another player, N an NPC, M and K monsters, Q a second player.
  struct Case {
    const char* what;
    std::vector<char> onTile;  // placed on the tap tile in this order
    char expected;             // 0 for none
  } cases[] = {
      {"player and NPC: the NPC", {'P', 'N'}, 'N'},
      {"NPC met first wins at once", {'N', 'M'}, 'N'},
      {"player and monster: the monster", {'P', 'M'}, 'M'},
      {"two monsters: the lower id", {'K', 'M'}, 'M'},
      {"two players: the lower id", {'Q', 'P'}, 'P'},
      {"nobody", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Occupants o({"PNMKQ."});
    TilePosition tap(105, 100, 7);
    // Ids follow the map's reading order (P 1, N 2, M 3, K 4, Q 5).
    for (char letter : c.onTile) o.state.placeCreature(o.idOf(letter), tap, 2, o.now, 64);
    Creature* got = o.occupancy.creatureOnTile(tap);
    if (c.expected == 0) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->getId(), o.idOf(c.expected));
    }
  }
}

TEST(TileOccupancy, InvisibleCreaturesStandNowhere) {
  Occupants o({"MN"});
  TilePosition monster(100, 100, 7), npc(101, 100, 7);
  o.state.findCreature(o.idOf('M'))->setVisible(false);
  o.state.findCreature(o.idOf('N'))->setVisible(false);
  EXPECT_FALSE(o.occupancy.isMonsterOn(monster));
  EXPECT_EQ(o.occupancy.creatureOnTile(npc), nullptr);
  EXPECT_FALSE(o.occupancy.occupiesTile(1, nullptr, monster, o.now));
  // The NPC is no monster, whatever stands where.
  o.state.findCreature(o.idOf('N'))->setVisible(true);
  EXPECT_FALSE(o.occupancy.isMonsterOn(npc));
  EXPECT_EQ(o.occupancy.findMonsterOn(npc), nullptr);
}

TEST(TileOccupancy, TapPriorities) {
  struct Case {
    int kind, priority;
    bool monster;
  } cases[] = {{3, 0, false}, {2, 1, true}, {4, 1, true}, {1, 2, false}, {0, 2, false}, {5, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(TileOccupancy::tapPriority(c.kind), c.priority);
    EXPECT_EQ(TileOccupancy::isMonsterKind(c.kind), c.monster);
  }
}

}  // namespace
}  // namespace velmar
