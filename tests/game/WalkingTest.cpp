/*
 * Checks how the player's steps are decided, sent and shown. requestStep handles one direction: a
 * free tile is predicted, sent and glided to, while a blocked one leads to a single look.
 * stepAutoWalk works through a queued route and, at its end, the take, look or shop entry stored
 * in the walk state; walkToChosenTile and replanWalkTarget cover distant targets in legs. Many
 * tests write the walk state by hand to start in the middle of such a sequence. The fixture stands
 * in for the server through confirmSteps and walkOut, so a test without them sees the prediction
 * alone.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

using test::MovementFixture;

// The same numbers appear in the log, so a step to the right reads "sendStep 101".
constexpr int kUp = 100, kRight = 101, kDown = 102, kLeft = 103;

// The view coordinates of the tile beside the server position: the player
// is at (14, 10) of a 29 x 21 view.
std::string lookTile(int dx, int dy) {
  // y grows downwards: lookTile(1, 0) gives "requestLookTile 15 10" and lookTile(0, -1) gives
  // "requestLookTile 14 9".
  return "requestLookTile " + std::to_string(14 + dx) + " " + std::to_string(10 + dy);
}

// No confirmation arrives in this test, so everything checked after the request is the client's
// own prediction.
TEST(Walking, AFreeStepIsPredictedSentAndGlided) {
  MovementFixture f({"@."});
  f.movement.requestStep(kRight);
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"sendStep 101"}));
  const WalkState& w = f.movement.walk();
  EXPECT_TRUE(w.gliding);
  EXPECT_EQ(w.playerStepDestination, TilePosition(101, 100, 7));
  EXPECT_FLOAT_EQ(w.stepCooldown, 0.5f);
  // One tile of 64 pixels in the 0.5 s of a step makes 128 pixels per second.
  EXPECT_FLOAT_EQ(w.glideSpeedX, 128.0f);
  EXPECT_FLOAT_EQ(w.glideTargetX, w.glideStartX + 64.0f);
  EXPECT_TRUE(f.avatar.isWalking());
}

// The tile last bumped into is remembered, so holding a key against a wall does not send a look
// for each attempt.
TEST(Walking, RefusedStepsLookOnceAtWhatTheyBumpInto) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int direction;
    std::string look;  // the request a bump sends
  } cases[] = {
      {"a wall", {"@#"}, kRight, lookTile(1, 0)},
      {"a tile the map does not hold", {"@ "}, kRight, lookTile(1, 0)},
      {"the edge of the map", {"@"}, kUp, lookTile(0, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovementFixture f(c.rows);
    f.movement.requestStep(c.direction);
    // The repeated press is the point: it must add nothing to the log.
    f.movement.requestStep(c.direction);
    EXPECT_EQ(f.sent(), (std::vector<std::string>{c.look})) << "no step, one look";
    EXPECT_FALSE(f.movement.walk().gliding);
    EXPECT_FALSE(f.avatar.isWalking());
  }
  // Another tile bumped, then the first again: looked at anew.
  MovementFixture f({"#", "@#"});
  f.movement.requestStep(kRight);
  f.movement.requestStep(kUp);
  f.movement.requestStep(kRight);
  EXPECT_EQ(f.sent(), (std::vector<std::string>{lookTile(1, 0), lookTile(0, -1), lookTile(1, 0)}));
}

TEST(Walking, CreaturesInTheWay) {
  // An NPC and a monster are looked at once; another player is walked
  // through as if the tile were free.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    char letter;
    std::vector<std::string> twice;  // after two presses
  } cases[] = {
      {"NPC", {"@N"}, 'N', {"requestLookCreature 1"}},
      {"monster", {"@M"}, 'M', {"requestLookCreature 1"}},
      {"another player", {"@P"}, 'P', {"sendStep 101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovementFixture f(c.rows);
    f.movement.requestStep(kRight);
    // Ends the first step by hand, so that the second press is not held back by a glide still
    // running.
    if (f.movement.walk().gliding) f.movement.stopStepGlide();
    f.movement.requestStep(kRight);
    std::vector<std::string> sent = f.sent();
    EXPECT_EQ(sent.front(), c.twice.front());
    // Expected lines are listed once and counted here: the step through a player goes out on both
    // presses, the look on the first alone.
    EXPECT_EQ(f.sentCount(c.twice.front()), c.letter == 'P' ? 2 : 1);
  }
}

TEST(Walking, AMonsterOnTheRouteIsWalkedAroundWhenTheRouteHasADestination) {
  MovementFixture f({
      "...",
      "@.g",
      "...",
  });
  TilePosition goal = f.world.at('g');
  // The destination is what allows a detour: the new route is planned towards it, whereas a bare
  // queue says nothing of where it leads.
  f.movement.walk().pathDestination = goal;
  f.movement.walk().walkQueue = {kRight, kRight};
  // A monster steps into the middle tile.
  f.state.addCreature(50, TilePosition(101, 101, 7), 2, "rat", 2, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  f.movement.stepAutoWalk(false);
  // From (100, 101) the detour runs over (100, 100), (101, 100) and (102, 100) down to the goal at
  // (102, 101). The call that plans it sends no step; the next one would.
  EXPECT_EQ(f.movement.walk().walkQueue, (std::deque<int8_t>{kUp, kRight, kRight, kDown}));
  EXPECT_TRUE(f.sent().empty());
  // Without a destination the step is refused and the monster looked at once.
  f.movement.clearWalkQueue();
  f.movement.requestStep(kRight);
  f.movement.requestStep(kRight);
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"requestLookCreature 50"}));
}

// Stepping on a usable tile enters it, so a route may do so only when that tile is its goal.
TEST(Walking, UsableTilesStopARouteThatOnlyPassesThem) {
  MovementFixture passing({"@U."});
  passing.movement.walk().pathDestination = TilePosition(102, 100, 7);
  passing.movement.walk().walkQueue = {kRight, kRight};
  passing.movement.stepAutoWalk(false);
  EXPECT_TRUE(passing.sent().empty());
  // The whole route is dropped, destination included; otherwise a later call could plan the same
  // way through the tile again.
  EXPECT_TRUE(passing.movement.walk().walkQueue.empty());
  EXPECT_FALSE(passing.movement.walk().pathDestination);
  EXPECT_FALSE(passing.movement.walk().gliding);

  // A route that ends in it enters it: the shop entry waits for the glide,
  // no step message goes out, and the HUD is held.
  MovementFixture entering({"@.U"});
  TilePosition shop(102, 100, 7);
  // The target equals the destination, which marks the entry as intended.
  entering.movement.walk().usableTarget = shop;
  entering.movement.walk().pathDestination = shop;
  entering.movement.walk().walkQueue = {kRight, kRight};
  entering.walkOut();
  // The shop is addressed relative to the confirmed position: from x 101 to 102 is one to the
  // right, so 14 + 1 = 15.
  EXPECT_EQ(entering.sent(), (std::vector<std::string>{"sendStep 101", "requestEnterShop 15 10"}));
  EXPECT_TRUE(entering.movement.walk().stepLocked);
  EXPECT_EQ(entering.hud.countOf("setShopEntryPending"), 1);
}

TEST(Walking, PathEndTakeAndLook) {
  struct Case {
    const char* what;
    int freeSlots;
    bool textFocused;
    std::vector<std::string> expected;
  } cases[] = {
      {"take into the first free slot", 5, false, {"sendStep 101", "requestTake 5"}},
      {"nine full slots: said, not taken", 0, false, {"sendStep 101", "sayLocally id_no_free_backpack_position_found"}},
      {"a focused field holds the take", 5, true, {"sendStep 101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovementFixture f({"@i"});
    TilePosition item = f.world.at('i');
    f.state.groundItems()[item] = 300;
    // Slots 1 .. 9 - freeSlots hold an item.
    for (int slot = 1; slot <= 9; ++slot) f.state.setSlotId(slot, slot <= 9 - c.freeSlots ? 7 : 0);
    f.movement.walk().pathDestination = item;
    f.movement.walk().takeOnArrival = true;
    f.movement.walk().walkQueue = {kRight};
    // 60 frames of 16 ms make 0.96 s, well beyond the 0.5 s step, so in the focused case the
    // player has arrived and the take is really being held.
    for (int i = 0; i < 60; ++i) {
      f.frame(0.016f, c.textFocused);
      f.confirmSteps();
    }
    EXPECT_EQ(f.sent(), c.expected);
  }

  // Walked up to a wall chosen with Go: looked at from beside it, once the
  // focus has left.
  MovementFixture f({"@.#"});
  f.movement.walk().pathDestination = TilePosition(102, 100, 7);
  // The queue ends at x 101 while the destination is the wall at x 102, so arrival means standing
  // beside it.
  f.movement.walk().walkQueue = {kRight};
  for (int i = 0; i < 60; ++i) {
    f.frame(0.016f, true);
    f.confirmSteps();
  }
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"sendStep 101"}));
  // One frame without focus is enough: the look was postponed, not dropped.
  f.frame(0.016f, false);
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"sendStep 101", "requestLookTile 15 10"}));
}

TEST(Walking, FarWalkTargetsGoInLegsAndAFencedOneIsGivenUp) {
  // The target lies 30 tiles right behind a fence: the legs go along the
  // corridor and bring the player no closer.
  std::vector<std::string> rows{
      std::string(40, '#'),
      "#@" + std::string(10, '.') + std::string(28, '#'),
      std::string(40, '#'),
  };
  // Opens a single tile at x 132, walkable but enclosed, so the target itself is valid and only
  // the way to it is missing.
  rows[1][32] = '.';
  MovementFixture f(rows);
  f.movement.walkToChosenTile(TilePosition(132, 101, 7));
  ASSERT_FALSE(f.movement.walk().walkQueue.empty());
  int legs = 0;
  // The cap of 20 ends the test with a failure instead of an endless loop if the target is never
  // given up.
  while (f.movement.walk().walkTarget && legs < 20) {
    f.walkOut(400);
    // Longer than the 120 ms between two plans, so the next leg is not held back by that limit.
    f.clock.advanceMillis(200);
    ++legs;
  }
  EXPECT_FALSE(f.movement.walk().walkTarget) << "given up";
  EXPECT_TRUE(f.movement.walk().walkQueue.empty());
  // The extra leg is the one that still gains ground along the corridor.
  EXPECT_LE(legs, Movement::kLegsWithoutProgress + 1);
  // The corridor's last tile is a dead end: the legs stop one short of it.
  EXPECT_EQ(f.player(), TilePosition(110, 101, 7));

  // Twice within 120 ms: the second re-plan does nothing.
  MovementFixture g({"@" + std::string(100, '.')});
  g.movement.walkToChosenTile(TilePosition(200, 100, 7));
  std::deque<int8_t> first = g.movement.walk().walkQueue;
  // A leg is at most 10 steps here, although the target is 100 tiles away.
  EXPECT_EQ(first.size(), 10u);
  // Emptied by hand, so that a refilled queue reveals whether a plan was made.
  g.movement.walk().walkQueue.clear();
  g.clock.advanceMillis(119);
  g.movement.replanWalkTarget();
  EXPECT_TRUE(g.movement.walk().walkQueue.empty());
  // 119 + 1 = 120 ms: the limit itself already allows the next plan.
  g.clock.advanceMillis(1);
  g.movement.replanWalkTarget();
  EXPECT_EQ(g.movement.walk().walkQueue.size(), 10u);
}

// The camera moves by whole pixels and keeps the rounding error for the next call, so nothing is
// lost over time: seven calls make 2.8 pixels, shown as 3 moved and a carry of -0.2.
TEST(Walking, GlideCarriesWholePixels) {
  MovementFixture f({"@."});
  f.movement.walk().gliding = true;
  f.movement.walk().glideSpeedX = 100.0f;
  f.movement.walk().glideRemaining = 1000.0f;
  // Target and remaining distance are set far away, so the glide does not land during the test.
  f.movement.walk().glideTargetX = 1e6f;
  const float startX = f.camera.position.x;
  // carry 0.4, 0.8 -> 1 (-0.2), 0.2, 0.6 -> 1 (-0.4), 0.0, 0.4, 0.8 -> 1
  const float moved[] = {0, 1, 1, 2, 2, 2, 3};
  const float carry[] = {0.4f, -0.2f, 0.2f, -0.4f, 0.0f, 0.4f, -0.2f};
  for (size_t i = 0; i < std::size(moved); ++i) {
    SCOPED_TRACE(i);
    // 100 pixels per second for 0.004 s add 0.4 pixels per call.
    f.movement.advanceGlide(0.004f);
    EXPECT_FLOAT_EQ(f.camera.position.x - startX, moved[i]);
    EXPECT_NEAR(f.movement.walk().glideCarryX, carry[i], 1e-5);
    // The remaining distance falls by the pixels really moved, not by the 0.4 of the call.
    EXPECT_FLOAT_EQ(f.movement.walk().glideRemaining, 1000.0f - moved[i]);
  }
}

TEST(Walking, AStepDurationOfZeroStillGlidesFinitely) {
  MovementFixture f({"@."});
  // Dividing the 64 pixels by this duration would give an infinite speed, which would then spread
  // into the camera position.
  f.avatar.setStepDuration(0);
  f.movement.requestStep(kRight);
  const WalkState& w = f.movement.walk();
  EXPECT_TRUE(std::isfinite(w.glideSpeedX));
  EXPECT_TRUE(std::isfinite(w.glideTargetX));
  f.frame(0.016f);
  EXPECT_TRUE(std::isfinite(f.camera.position.x));
  EXPECT_FLOAT_EQ(f.camera.position.x, w.glideStartX + 64);  // landed on the step's tile
  EXPECT_EQ(f.predicted(), TilePosition(101, 100, 7));
}

TEST(Walking, FailedSendsAreLogged) {
  // One capture spans the three fixtures below, so each part looks for a message of its own.
  fw::ScopedLogCapture log;
  MovementFixture f({"@.#", "..."});
  f.requests.setFailing(true);
  f.movement.requestStep(kRight);
  EXPECT_TRUE(log.contains("GameScreen", "Failed to send move request"));
  f.movement.lookAtTileInDirection(kUp);
  EXPECT_TRUE(log.contains("GameScreen", "Failed to send RequestLookTile"));

  MovementFixture look({"@."});
  look.requests.setFailing(true);
  look.movement.walk().lookOnArrival = true;
  look.movement.walk().lookTarget = TilePosition(101, 100, 7);
  look.movement.stepAutoWalk(false);
  EXPECT_TRUE(log.contains("GameScreen", "RequestLookTile failed"));
  // The wish is cleared although sending failed; kept, it would be sent again on each later call.
  EXPECT_FALSE(look.movement.walk().lookOnArrival);

  MovementFixture take({"@."});
  take.requests.setFailing(true);
  // The item lies under the player and the queue is empty, so the first stepAutoWalk call already
  // counts as arrival.
  take.state.groundItems()[TilePosition(100, 100, 7)] = 5;
  take.movement.walk().takeOnArrival = true;
  take.movement.walk().pathDestination = TilePosition(100, 100, 7);
  take.movement.stepAutoWalk(false);
  EXPECT_TRUE(log.contains("GameScreen", "Failed to send RequestTake"));
  EXPECT_FALSE(take.movement.walk().takeOnArrival);
  EXPECT_FALSE(take.movement.walk().pathDestination);
}

TEST(Walking, EveryRequestWritesOneMoveLine) {
  // The move lines are written at debug level. The switch is static and outlives this test, so it
  // is turned off again before the checks.
  fw::Log::setDebugEnabled(true);
  fw::ScopedLogCapture log;
  MovementFixture f({"@#"});
  f.movement.requestStep(kRight);
  f.movement.requestStep(kDown);
  fw::Log::setDebugEnabled(false);
  // Both requests are refused, yet each one writes its line.
  EXPECT_EQ(log.count("MOVE", ""), 2u);
  // The wall is a tile the map holds, hence hasTile=true and a map size of 2; the tile below the
  // player, at y 101, is not held.
  EXPECT_TRUE(log.contains("MOVE", "from=100,100 dir=101 target=101,100 canWalk=false occupied=false usable=false "
                                   "hasTile=true tileMapSize=2"));
  EXPECT_TRUE(log.contains("MOVE", "dir=102 target=100,101 canWalk=false occupied=false usable=false hasTile=false"));
}

}  // namespace
}  // namespace velmar
