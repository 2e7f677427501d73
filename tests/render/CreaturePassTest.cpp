/*
 * Checks the order in which a creature pass draws the player and the creatures, who carries the
 * stack marker on a shared tile, and how the pass cleans up finished steps and deaths. Each
 * creature gets a body tint derived from its id, so a helper can run one frame into a recording
 * batch and turn the recorded colours back into a list of ids. Time comes from a manual clock that
 * the tests advance between frames, while the frame delta is passed in separately. The remaining
 * tests cover the throttled spell effect log line and the reuse of pooled objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "framework/core/Clock.h"
#include "framework/graphics/OrthographicCamera.h"
#include "packgen/FigurePackWriter.h"
#include "render/CreaturePass.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"
#include "render/SpellEffects.h"
#include "world/Creature.h"
#include "world/CreaturePassPools.h"
#include "world/CreatureSortEntry.h"
#include "world/WorldState.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;
constexpr int kTile = 64;
constexpr int kPlayerColour = 0x808000;

// Creatures with a plain layered body tinted by their own colour, so each
// body draw names its creature; the player's body has a colour of its own.
class CreaturePassTest : public RenderFixture {
 protected:
  CreaturePassTest() {
    settings().setPlayerPosition(100, 100, 7);
    avatar.setOutfit(0, 0, 0, 0, Figures::kPlainBody, 0, 0, 0, kPlayerColour, 0, 0);
    // The frame lights are shared static state, so they are returned before and after each test to
    // keep one test's lights out of another.
    FrameLights::recycle();
  }
  ~CreaturePassTest() override { FrameLights::recycle(); }

  // The id sits in the red byte and wraps at 16: ids 1 and 17 both give 0x10. Tests that compare
  // orders must keep their ids between 1 and 15. The blue 0x40 keeps creatures apart from the
  // player, whose blue is 0.
  static int colourOf(int id) { return 0x010000 * (id * 16 % 256) + 0x40; }

  Creature& add(int id, int x, int y, int64_t arrival) {
    Creature& c = world.addCreature(id, TilePosition(x, y, 7), 2, "C", 2, 0, 0, 0, 0, Figures::kPlainBody, 0, 0, 0,
                                    colourOf(id), 0, 0, 1, 0, kTile);
    // Written directly so that each test picks its own arrival time, in the same milliseconds as
    // the clock's nanoTime divided by a million.
    world.arrivalTimes()[id] = arrival;
    return c;
  }

  // The figures in drawing order: creature ids, 0 for the player.
  std::vector<int> order(float delta = 0.016f, CreaturePass::PlayerMotion motion = {}) {
    // Records of the previous frame are dropped first, so the ids returned belong to this frame
    // alone.
    batch.clearRecords();
    batch.begin();
    pass.draw(batch, camera, delta, motion);
    batch.end();
    std::vector<int> ids;
    for (const auto& draw : batch.draws()) {
      // Draws of another width, such as markers, are not bodies and would otherwise be looked up
      // by colour.
      if (draw.info.width != Figures::kBodySize) continue;
      // Colours are recorded as floats from 0 to 1; adding 0.5 before the cast restores the exact
      // byte, where plain truncation could land one below it.
      const uint32_t rgb = (static_cast<uint32_t>(draw.color.r * 255 + 0.5f) << 16) |
                           (static_cast<uint32_t>(draw.color.g * 255 + 0.5f) << 8) |
                           static_cast<uint32_t>(draw.color.b * 255 + 0.5f);
      if (rgb == kPlayerColour) {
        ids.push_back(0);
        continue;
      }
      for (const auto& [id, c] : world.creatures()) {
        if (static_cast<uint32_t>(colourOf(id)) == rgb) ids.push_back(id);
      }
    }
    return ids;
  }

  // Declaration order matters here: the clock must exist before its override, and the world, pools
  // and avatar before the pass that is constructed from them. Destruction runs in reverse, so the
  // override ends before its clock goes.
  fw::ManualClock clock{1'000'000, 5'000'000'000};
  fw::ScopedClockOverride clockOverride{clock};
  WorldState world;
  CreaturePassPools pools;
  PlayerAvatar avatar{settings()};
  CreaturePass pass{world, pools, avatar, settings()};
  fw::OrthographicCamera camera;
  fw::RecordingBatch batch{4000};
};

// An entry holds the creature, arrival, x, y and id. A result of -1 puts the first entry earlier
// in the drawing order, hence underneath; 1 puts it later.
TEST_F(CreaturePassTest, ComparatorsOrderRowsThenColumnsThenArrivalAndId) {
  struct Case {
    CreatureSortEntry a, b;
    int moving, settled;
  };
  const Case cases[] = {
      {{nullptr, 5, 0, 64, 1}, {nullptr, 5, 64, 0, 2}, 1, 1},         // a row further south goes later
      {{nullptr, 5, 0, 64, 1}, {nullptr, 5, 64, 64, 2}, -1, -1},      // west before east
      {{nullptr, 2000, 64, 64, 1}, {nullptr, 1000, 64, 64, 2}, -1, -1},  // later arrival first when settled
      {{nullptr, 1000, 64, 64, 1}, {nullptr, 2000, 64, 64, 2}, -1, 1},   // walking ignores arrivals
      {{nullptr, 1000, 64, 64, 3}, {nullptr, 1000, 64, 64, 2}, 1, 1},    // ties by id
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreaturePass::compareMovingCreatures(c.a, c.b), c.moving) << c.a.creatureId << " " << c.b.creatureId;
    EXPECT_EQ(CreaturePass::compareSettledCreatures(c.a, c.b), c.settled) << c.a.creatureId << " " << c.b.creatureId;
  }
}

TEST_F(CreaturePassTest, OnASharedTileTheFirstArrivalIsDrawnOnTopAndCarriesTheMarker) {
  add(1, 102, 101, 1000);
  add(2, 102, 101, 2000);
  add(3, 101, 101, 1500);  // west of them
  add(4, 102, 100, 1500);  // north of them
  // Row 100 comes before row 101, and within a row west comes before east. On the shared tile the
  // arrival at 2000 is drawn before the one at 1000, which leaves creature 1 on top.
  EXPECT_EQ(order(), (std::vector<int>{0, 4, 3, 2, 1}));
  EXPECT_TRUE(world.findCreature(1)->hasStackMarker());
  EXPECT_FALSE(world.findCreature(2)->hasStackMarker());
  EXPECT_FALSE(world.findCreature(3)->hasStackMarker()) << "alone on its tile";
  EXPECT_FALSE(avatar.hasStackMarker());
}

TEST_F(CreaturePassTest, EqualArrivalsDrawTheLowerIdFirstAndMarkTheOneMetFirst) {
  // Added in descending order of id, so the expected result cannot come from insertion order.
  add(7, 102, 101, 1000);
  add(5, 102, 101, 1000);
  EXPECT_EQ(order(), (std::vector<int>{0, 5, 7}));
  EXPECT_TRUE(world.findCreature(5)->hasStackMarker());
  EXPECT_FALSE(world.findCreature(7)->hasStackMarker());
}

TEST_F(CreaturePassTest, AWalkerCountsOnItsDestinationButOnlyStandingFiguresCarryTheMarker) {
  add(1, 101, 100, 1000);
  const int64_t now = clock.nanoTime() / 1'000'000;
  // A walker is described by two maps: the time until which it is busy and the tile it is heading
  // for. The creature itself stays at (101, 100).
  world.busyUntil()[1] = now + 500;
  world.stepDestinations().insert_or_assign(1, TilePosition(100, 100, 7));  // onto the player
  order();
  EXPECT_TRUE(avatar.hasStackMarker()) << "the standing player arrived first on the shared tile";
  EXPECT_FALSE(world.findCreature(1)->hasStackMarker());

  // The step ends: the creature stands on its own tile again, nobody shares.
  clock.advanceMillis(600);
  order(0.2f);
  // Drawing a frame after the step's end is what removes both entries; the test never erases them.
  EXPECT_TRUE(world.busyUntil().empty());
  EXPECT_TRUE(world.stepDestinations().empty());
  EXPECT_FALSE(avatar.hasStackMarker());
}

TEST_F(CreaturePassTest, ThePlayerIsDrawnFirstDuringItsGraceThenSlottedByArrival) {
  add(1, 100, 100, 1000);  // on the player's tile, arrived long before
  add(3, 100, 99, 1000);   // north of the player
  CreaturePass::PlayerMotion walking{true, 0.1f, TilePosition(100, 100, 7)};
  // Creature 3 stands one row further north, yet the walking player still precedes it: the player
  // is taken out of the sort entirely.
  EXPECT_EQ(order(0.016f, walking), (std::vector<int>{0, 3, 1}));
  // Stopped: for 140 ms the player still goes first.
  clock.advanceMillis(139);
  EXPECT_EQ(order(), (std::vector<int>{0, 3, 1}));
  // Now exactly 140 ms have passed since the walking frame, so the limit itself already ends the
  // grace. The player's arrival becomes this moment, not the moment it stopped.
  clock.advanceMillis(1);
  EXPECT_EQ(order(), (std::vector<int>{3, 0, 1})) << "slotted: under the creature that arrived before it settled";
  EXPECT_EQ(pass.playerSettledSince(), clock.nanoTime() / 1'000'000);

  // A creature that comes after the player settled goes under it.
  clock.advanceMillis(1000);
  // It arrives a second after the player settled, and later arrivals on a tile are drawn earlier.
  add(2, 100, 100, clock.nanoTime() / 1'000'000);
  EXPECT_EQ(order(), (std::vector<int>{3, 2, 0, 1}));
}

TEST_F(CreaturePassTest, ThePlayerWhoArrivedFirstCarriesTheMarkerAndAloneNever) {
  order(0.2f);
  EXPECT_FALSE(avatar.hasStackMarker()) << "alone on its tile";
  clock.advanceMillis(1000);
  add(1, 100, 100, clock.nanoTime() / 1'000'000);
  order(0.2f);
  EXPECT_TRUE(avatar.hasStackMarker());
  EXPECT_FALSE(world.findCreature(1)->hasStackMarker());
}

TEST_F(CreaturePassTest, ADyingCreatureIsDrawnToTheEndInViewAndDroppedOutOfView) {
  // The test keeps its own shared pointers, so it can still question a creature after the world
  // has dropped it.
  auto dying = std::make_shared<Creature>(9, Figures::kDyingCreature, "D", 4, 2, TilePosition(101, 101, 7), kTile, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(dying->startDying(Figures::kDeathAnimation));
  auto gone = std::make_shared<Creature>(10, Figures::kDyingCreature, "G", 4, 2, TilePosition(300, 300, 7), kTile, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(gone->startDying(Figures::kDeathAnimation));
  world.dyingCreatures() = {dying, gone};
  order();
  ASSERT_EQ(world.dyingCreatures().size(), 1u) << "out of view it would never advance";
  EXPECT_EQ(world.dyingCreatures()[0].get(), dying.get());
  // The clock stands still here, so the animation moves on by frames and their delta alone. The
  // cap of 400 frames, 6.4 s, turns an animation that never ends into a failure instead of a hang.
  for (int frame = 0; frame < 400 && !world.dyingCreatures().empty(); ++frame) order(0.016f);
  EXPECT_TRUE(dying->isDeathAnimationOver());
  EXPECT_TRUE(world.dyingCreatures().empty());
}

TEST_F(CreaturePassTest, SpellEffectLineOnlyWhileEffectsRunAndEveryTwoSeconds) {
  // Written in a normal run, where debug lines are off.
  fw::Log::setDebugEnabled(false);
  // Ten frames over five seconds exceed the two second interval, so the missing line is due to the
  // absence of effects and not to the throttle.
  for (int i = 0; i < 10; ++i) {
    order();
    clock.advanceMillis(500);
  }
  EXPECT_EQ(log_.count("SpellFx", "player tile "), 0u);
  SpellEffects::play(Figures::kSpellEffect, 100, 100);
  ASSERT_TRUE(SpellEffects::hasActiveEffects());
  order();
  EXPECT_TRUE(log_.contains("SpellFx", "player tile 100,100 playerSprite px "));
  EXPECT_TRUE(log_.contains("SpellFx", " cam 0.0,0.0"));
  // One millisecond short of the interval, so the count must stay at the single line from the
  // frame before.
  clock.advanceMillis(1999);
  order();
  EXPECT_EQ(log_.count("SpellFx", "player tile "), 1u);
}

TEST_F(CreaturePassTest, PoolsStopGrowingOnceWarm) {
  // The remainder and quotient by 10 give each of the 30 creatures a tile of its own, with x from
  // 95 to 104 and y from 95 to 98. Colours repeat among these ids, which is harmless because the
  // returned order is ignored.
  for (int id = 1; id <= 30; ++id) add(id, 95 + id % 10, 95 + id / 10, 1000 + id);
  for (int frame = 0; frame < 5; ++frame) order(0.2f);
  const size_t entries = pools.sortEntriesMade(), states = pools.tileStatesMade();
  for (int frame = 0; frame < 50; ++frame) order(0.2f);
  EXPECT_EQ(pools.sortEntriesMade(), entries);
  EXPECT_EQ(pools.tileStatesMade(), states);
  // One sort entry per creature: the player does not take one from the pool, and later frames
  // reuse the same 30.
  EXPECT_EQ(entries, 30u);
}

}  // namespace
}  // namespace velmar::test
