#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/Directions.h"
#include "world/PathFinder.h"
#include "world/WalkabilityPathQuery.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace velmar {
namespace {

using test::AsciiMapBuilder;
using test::AsciiWorld;

constexpr int8_t U = 100, R = 101, D = 102, L = 103;

// A world drawn in ASCII and the searches over it; monsters ('M', 'K')
// stand on their tiles.
struct Searches {
  explicit Searches(std::vector<std::string> rows) : world(AsciiMapBuilder(std::move(rows)).build()) {}
  AsciiWorld world;
  test::MonsterTiles monsters{world};
  WalkabilityChecker walkability{world.tiles, world.flags};
  WalkabilityPathQuery query{walkability, monsters};
  PathFinder finder{query};
};

// Counts the tiles a search expands (those it asks to step from).
class CountingQuery : public PathQuery {
 public:
  explicit CountingQuery(const PathQuery& inner) : inner_(inner) {}
  bool hasTile(const TilePosition& p) const override { return inner_.hasTile(p); }
  bool canStep(const TilePosition& from, int d) const override {
    expanded.insert(from);
    return inner_.canStep(from, d);
  }
  bool isUsable(const TilePosition& p) const override { return inner_.isUsable(p); }
  bool isMonsterOn(const TilePosition& p) const override { return inner_.isMonsterOn(p); }
  bool hasFoAhead(const TilePosition& from, int d) const override { return inner_.hasFoAhead(from, d); }
  mutable std::set<TilePosition> expanded;

 private:
  const PathQuery& inner_;
};

TEST(PathFinder, SearchPathTable) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    char goal;
    bool avoidUsable, avoidMonsters, avoidFo;
    std::optional<Path> expected;
  } cases[] = {
      {"start equal to goal: none, not an empty route", {"@"}, '@', true, true, false, std::nullopt},
      {"straight line", {"@..g"}, 'g', true, true, false, Path{R, R, R}},
      // Both ways around the wall are four steps: up comes before down.
      {"tie around an obstacle goes up first", {"...", "@#g", "..."}, 'g', true, true, false, Path{U, R, R, D}},
      {"tie with right before down", {"@.", ".g"}, 'g', true, true, false, Path{R, D}},
      {"a usable tile on the way is avoided", {"...", "@Ug"}, 'g', true, true, false, Path{U, R, R, D}},
      {"a usable goal may be entered", {"@.U"}, 'U', true, true, false, Path{R, R}},
      {"usable tiles allowed", {"...", "@Ug"}, 'g', false, true, false, Path{R, R}},
      {"fo on the way avoided", {"...", "@Fg"}, 'g', false, true, true, Path{U, R, R, D}},
      {"fo allowed", {"...", "@Fg"}, 'g', false, true, false, Path{R, R}},
      // The monster's tile is the goal: the route ends beside it, on the
      // reached side with the fewest steps (below, left, above, right).
      {"monster on the goal", {"@..M."}, 'M', true, true, false, Path{R, R}},
      {"monster on the goal, already beside it", {"@M"}, 'M', true, true, false, Path{}},
      {"monster ignored when not avoided", {"@.M"}, 'M', true, false, false, Path{R, R}},
      {"monster in a corridor blocks it", {"@M.g"}, 'g', true, true, false, std::nullopt},
      {"walled-in goal", {"@.#g#"}, 'g', true, true, false, std::nullopt},
      {"missing tiles are not walked", {"@. g"}, 'g', true, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Searches s(c.rows);
    EXPECT_EQ(s.finder.searchPath(s.world.at('@'), s.world.at(c.goal), c.avoidUsable, c.avoidMonsters, c.avoidFo),
              c.expected);
  }
}

TEST(PathFinder, SubstituteEndPrefersTheSideWithFewestSteps) {
  // The monster's left side is 2 steps away, its lower side 4 (the order
  // below, left, above, right only breaks ties).
  Searches s({
      "@.M",
      "#..",
  });
  std::optional<Path> path = s.finder.findPath(s.world.at('@'), s.world.at('M'), true);
  ASSERT_TRUE(path);
  EXPECT_EQ(PathFinder::pathEnd(s.world.at('@'), *path), TilePosition(101, 100, 7));
  EXPECT_EQ(*path, (Path{R}));
}

// The 5000 bound counts dequeued tiles: along a one-tile corridor the tile
// at step k is reached by the k-th dequeue.
TEST(PathFinder, ExpansionLimitAlongACorridor) {
  AsciiWorld world = AsciiMapBuilder(AsciiMapBuilder::serpentine(102, 120)).origin(0, 0, 7).build();
  test::MonsterTiles none;
  WalkabilityChecker walkability(world.tiles, world.flags);
  WalkabilityPathQuery inner(walkability, none);
  // The same map in a world state, searched over its step grid: the bound
  // counts the same there.
  WorldState state;
  world.fill(state);
  WalkabilityChecker gridWalkability(std::as_const(state), world.flags);
  WalkabilityPathQuery gridQuery(gridWalkability, none);
  PathFinder overGrid(gridQuery);
  // The corridor, in route order from (1, 1).
  std::vector<TilePosition> corridor{TilePosition(1, 1, 7)};
  {
    PathFinder finder(inner);
    std::optional<Path> all = finder.searchPath(corridor[0], TilePosition(1, 118, 7), true, true, false);
    ASSERT_FALSE(all);  // far beyond the bound
  }
  // Walk the corridor by hand to index it.
  std::set<TilePosition> seen{corridor[0]};
  while (corridor.size() < 5005) {
    TilePosition at = corridor.back();
    bool moved = false;
    for (int8_t d : Directions::DIRECTIONS) {
      TilePosition n = Directions::neighbourPosition(at, d);
      if (!seen.count(n) && walkability.canStep(at, d)) {
        corridor.push_back(n);
        seen.insert(n);
        moved = true;
        break;
      }
    }
    ASSERT_TRUE(moved);
  }
  struct Case {
    size_t goalIndex;
    std::optional<size_t> routeLength;
  } cases[] = {{4999, 4999}, {5000, 5000}, {5001, 5000}, {5002, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goalIndex);
    CountingQuery counting(inner);
    PathFinder finder(counting);
    std::optional<Path> path = finder.searchPath(corridor[0], corridor[c.goalIndex], true, true, false);
    ASSERT_EQ(path.has_value(), c.routeLength.has_value());
    if (path) {
      EXPECT_EQ(path->size(), *c.routeLength);
      EXPECT_EQ(PathFinder::pathEnd(corridor[0], *path), corridor[*c.routeLength]);
    }
    EXPECT_EQ(overGrid.searchPath(corridor[0], corridor[c.goalIndex], true, true, false), path);
  }
  // An unreachable goal: exactly the bound expanded, then none.
  CountingQuery counting(inner);
  EXPECT_FALSE(PathFinder(counting).searchPath(corridor[0], TilePosition(500, 500, 7), true, true, false));
  EXPECT_EQ(counting.expanded.size(), static_cast<size_t>(PathFinder::kExpansionLimit));
}

// One finder serves search after search: far and near, across the width of
// the map, into the bound and bounded, each as a finder of its own answers.
TEST(PathFinder, ReusedFinderAnswersAsAFreshOne) {
  AsciiWorld world = AsciiMapBuilder(AsciiMapBuilder::serpentine(300, 14)).origin(0, 0, 7).build();
  test::MonsterTiles none;
  WalkabilityChecker walkability(world.tiles, world.flags);
  WalkabilityPathQuery query(walkability, none);
  PathFinder reused(query);
  struct Case {
    TilePosition start, goal;
  } cases[] = {
      {TilePosition(1, 1, 7), TilePosition(20, 1, 7)},
      {TilePosition(280, 5, 7), TilePosition(200, 5, 7)},
      {TilePosition(1, 1, 7), TilePosition(150, 13, 7)},  // in the outer wall: the bound
      {TilePosition(298, 3, 7), TilePosition(2, 11, 7)},
      {TilePosition(5, 1, 7), TilePosition(7, 1, 7)},
      {TilePosition(5, 1, 7), TilePosition(7, 1, 6)},  // another floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.getX() << "," << c.start.getY() << " to " << c.goal.getX() << ","
                                    << c.goal.getY());
    PathFinder fresh(query);
    EXPECT_EQ(reused.searchPath(c.start, c.goal, true, true, true), fresh.searchPath(c.start, c.goal, true, true, true));
    EXPECT_EQ(reused.searchPathBounded(c.start, c.goal, 10, true, true, true),
              fresh.searchPathBounded(c.start, c.goal, 10, true, true, true));
  }
  std::optional<Path> across = reused.searchPath(TilePosition(298, 3, 7), TilePosition(2, 11, 7), true, true, true);
  ASSERT_TRUE(across);
  // Five corridors end to end and the four gaps between them.
  EXPECT_EQ(across->size(), 4u * 297 + 296 + 4 * 2);
  EXPECT_EQ(PathFinder::pathEnd(TilePosition(298, 3, 7), *across), TilePosition(2, 11, 7));
}

// Monsters that can only be asked tile by tile.
class UnlistedMonsters : public MonsterLocator {
 public:
  explicit UnlistedMonsters(const MonsterLocator& inner) : inner_(inner) {}
  bool isMonsterOn(const TilePosition& p) const override { return inner_.isMonsterOn(p); }

 private:
  const MonsterLocator& inner_;
};

// One map searched three ways: tile by tile over the bare tile map, and over
// the step grid of a world state with the monsters listed or asked.
struct GridAndTileSearches {
  explicit GridAndTileSearches(AsciiWorld built) : world(std::move(built)) { world.fill(state); }
  AsciiWorld world;
  WorldState state;
  test::MonsterTiles monsters{world};
  UnlistedMonsters unlisted{monsters};
  WalkabilityChecker bareWalkability{world.tiles, world.flags};
  WalkabilityChecker gridWalkability{std::as_const(state), world.flags};
  WalkabilityPathQuery bareQuery{bareWalkability, monsters};
  WalkabilityPathQuery listedQuery{gridWalkability, monsters};
  WalkabilityPathQuery askedQuery{gridWalkability, unlisted};
  PathFinder tileByTile{bareQuery};
  PathFinder listed{listedQuery};
  PathFinder asked{askedQuery};
};

TEST(PathFinder, StepGridSearchesAnswerAsTileByTileOnes) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    char start, goal;
  } cases[] = {
      {"straight line", {"@..g"}, '@', 'g'},
      {"tie around an obstacle", {"...", "@#g", "..."}, '@', 'g'},
      {"usable and fo on the way", {"....", "@UFg", "...."}, '@', 'g'},
      {"a usable goal", {"@.U"}, '@', 'U'},
      {"an fo goal", {"@.F"}, '@', 'F'},
      {"monster on the goal", {"@..M."}, '@', 'M'},
      {"monster on the goal, already beside it", {"@M"}, '@', 'M'},
      {"monster in a corridor", {"@M.g"}, '@', 'g'},
      {"monster on the start", {"M..g"}, 'M', 'g'},
      {"walled-in goal", {"@.#g#"}, '@', 'g'},
      {"missing tiles", {"@. g"}, '@', 'g'},
      {"unknown ground", {"@?g", "..."}, '@', 'g'},
      {"start on a hole in the map", {"..g", ". .", "..."}, ' ', 'g'},
      {"goal on the map's edge, beyond it nothing", {"@...", "...g"}, '@', 'g'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridAndTileSearches s(AsciiMapBuilder(c.rows).build());
    // ' ': the hole at (101, 101), which the map holds no tile for.
    const TilePosition start = c.start == ' ' ? TilePosition(101, 101, 7) : s.world.at(c.start);
    const TilePosition onMap = s.world.at(c.goal);
    for (const TilePosition& goal : {onMap, TilePosition(onMap.getX(), onMap.getY(), 8)}) {
      for (int flags = 0; flags < 8; ++flags) {
        const bool usable = flags & 1, monsters = flags & 2, fo = flags & 4;
        SCOPED_TRACE(::testing::Message() << "floor " << goal.getFloor() << " usable " << usable << " monsters "
                                          << monsters << " fo " << fo);
        const std::optional<Path> expected = s.tileByTile.searchPath(start, goal, usable, monsters, fo);
        EXPECT_EQ(s.listed.searchPath(start, goal, usable, monsters, fo), expected);
        EXPECT_EQ(s.asked.searchPath(start, goal, usable, monsters, fo), expected);
      }
    }
  }
}

// Searches from one finder over one world: each sees the map and the
// monsters as they are at its call.
TEST(PathFinder, StepGridSearchFollowsTheWorldBetweenSearches) {
  GridAndTileSearches s(AsciiMapBuilder({
                                            "....",
                                            "@..g",
                                        })
                            .build());
  const TilePosition start = s.world.at('@'), goal = s.world.at('g');
  ASSERT_EQ(s.listed.searchPath(start, goal, true, true, false), (Path{R, R, R}));

  // A wall through the world's map: around it, above.
  s.state.tileMap().at(TilePosition(101, 101, 7)).addTileId(AsciiMapBuilder::kWall);
  EXPECT_EQ(s.listed.searchPath(start, goal, true, true, false), (Path{U, R, R, R, D}));
  // A monster steps onto the way above: no route left.
  s.monsters.add(TilePosition(102, 100, 7));
  EXPECT_EQ(s.listed.searchPath(start, goal, true, true, false), std::nullopt);
  s.monsters.remove(TilePosition(102, 100, 7));
  // The wall's sprite stops blocking: straight on again.
  s.world.flags.define(AsciiMapBuilder::kWall, {});
  EXPECT_EQ(s.listed.searchPath(start, goal, true, true, false), (Path{R, R, R}));
}

TEST(PathFinder, BoundedSearch) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int maxDepth;
    std::optional<Path> expected;
  } cases[] = {
      {"goal within reach", {"@..g"}, 10, Path{R, R, R}},
      {"goal beyond the depth: nearest explored tile", {"@.....g"}, 3, Path{R, R, R}},
      // Two steps right is nearest the goal but a dead end (1008); one
      // step right (9) beats the start (10) and every other tile.
      {"dead ends are penalised", {"@..#......g", ".###", "...."}, 2, Path{R}},
      {"nothing beats the start", {"#.#", "#@#", "###", "..g"}, 5, std::nullopt},
      {"walled start", {"#", "@", "#", "g"}, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Searches s(c.rows);
    EXPECT_EQ(s.finder.searchPathBounded(s.world.at('@'), s.world.at('g'), c.maxDepth, true, true, true),
              c.expected);
  }
  Searches s({"@g"});
  EXPECT_FALSE(s.finder.searchPathBounded(std::nullopt, s.world.at('g'), 5, true, true, true));
  EXPECT_FALSE(s.finder.searchPathBounded(s.world.at('@'), std::nullopt, 5, true, true, true));
  EXPECT_FALSE(s.finder.searchPathBounded(s.world.at('@'), s.world.at('@'), 5, true, true, true));
}

TEST(PathFinder, CountOpenExits) {
  Searches s({
      ".U.",
      "F@#",
      ".M.",
  });
  TilePosition at = s.world.at('@');
  TilePosition far(300, 300, 7);
  EXPECT_EQ(s.finder.countOpenExits(at, false, false, false, far), 3);
  EXPECT_EQ(s.finder.countOpenExits(at, true, false, false, far), 2);
  EXPECT_EQ(s.finder.countOpenExits(at, true, true, true, far), 0);
  // The goal is exempt from the usable and fo rules, not from monsters.
  EXPECT_EQ(s.finder.countOpenExits(at, true, true, true, s.world.at('U')), 1);
  EXPECT_EQ(s.finder.countOpenExits(at, true, true, true, s.world.at('M')), 0);
}

TEST(PathFinder, ApproachTile) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::optional<char> expected;  // mark of the expected tile
  } cases[] = {
      {"target beside the player", {"@t"}, '@'},
      // The wall's lower and left sides are both one step away: below is
      // tried first and only a shorter route replaces it.
      {"below before left when equally short", {".#.", "bt#", "@c."}, 'c'},
      {"the shorter side wins", {"@..", "#a.", "#t.", "###"}, 'a'},
      {"above before left", {"@a", ".t"}, 'a'},
      {"usable sides are not used", {"@U#", "#t#", "###"}, std::nullopt},
      {"no side reachable", {"@#.", "##t"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Searches s(c.rows);
    // The target is a wall: one acts on it from beside it.
    s.world.tiles.at(s.world.at('t')).addTileId(AsciiMapBuilder::kWall);
    std::optional<TilePosition> got = s.finder.approachTile(s.world.at('@'), s.world.at('t'));
    if (!c.expected) {
      EXPECT_FALSE(got);
    } else {
      EXPECT_EQ(got, s.world.at(*c.expected));
    }
  }
  Searches s({"@.", ".t"});
  EXPECT_FALSE(s.finder.approachTile(s.world.at('@'), TilePosition(101, 101, 8))) << "another floor";
  EXPECT_FALSE(s.finder.approachTile(std::nullopt, s.world.at('t')));
  // On the target itself: its first free reachable side.
  EXPECT_EQ(s.finder.approachTile(s.world.at('t'), s.world.at('t')), TilePosition(101, 100, 7));
}

}  // namespace
}  // namespace velmar
