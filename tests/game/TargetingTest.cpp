/*
 * Checks what a tap on a creature leads to: acting at once from afar, walking next to it first,
 * following it while it moves, or giving it up. The tests draw a small map as text rows, tap
 * through the follower and compare the fixture's request log with the expected lines, order
 * included. The first character of the first row is tile (100, 100, 7), so in "@..M" the creature
 * stands at x 103. A tap only plans the walk; steps go out once frames run, which is why some logs
 * are compared both before and after walkOut. The last test covers how a character is recognised
 * as a wizard.
 */
#include <gtest/gtest.h>

#include <string>

#include "MovementFixture.h"
#include "core/SavedCharacter.h"

namespace velmar {
namespace {

using test::MovementFixture;

void makeWizard(MovementFixture& f) { f.state.player().isWizard = true; }

TEST(Targeting, AWizardActsFromThreeTilesAlongAFreeLine) {
  MovementFixture f({"@..M"});
  makeWizard(f);
  f.movement.follower().onCreatureTapped(f.creature('M'));
  EXPECT_EQ(f.sent(), (std::vector<std::string>{"requestLookCreature 1"})) << "at once, no step";
  EXPECT_FALSE(f.movement.target().hasTarget());
  EXPECT_TRUE(f.movement.walk().walkQueue.empty());
  // A new avatar built from the same settings supplies the unturned animation, so the check holds
  // whatever direction that is.
  EXPECT_EQ(f.avatar.getIdleAnimation(), PlayerAvatar(f.settings).getIdleAnimation()) << "no turn";
}

// Each case rules out acting from afar for a different reason, yet all end with the same walk: 100
// to 101 to 102, one tile short of the creature at 103, and only then the look.
TEST(Targeting, MeleeReachWalksNextToTheTargetFirst) {
  struct Case {
    const char* what;
    bool wizard;
    int weapon;  // item in slot 10
    bool doubleTap;
  } cases[] = {
      {"a warrior", false, 0, false},
      {"a wizard with a melee weapon", true, 11174, false},
      {"a wizard's double tap", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovementFixture f({"@..M"});
    if (c.wizard) makeWizard(f);
    // An id of 0 leaves the slot empty, so the first and third cases carry no weapon.
    f.state.setSlotId(10, c.weapon);
    f.movement.follower().onCreatureTapped(f.creature('M'));
    // Grows in two stages: first what the taps alone send, then what the walk adds.
    std::vector<std::string> expected;
    if (c.doubleTap) {
      // The first tap already acted from afar; the second, 349 ms later, walks.
      expected.push_back("requestLookCreature 1");
      f.clock.advanceMillis(349);
      f.movement.follower().onCreatureTapped(f.creature('M'));
    }
    EXPECT_EQ(f.sent(), expected);
    f.walkOut();
    for (const char* line : {"sendStep 101", "sendStep 101", "requestLookCreature 1"}) expected.push_back(line);
    EXPECT_EQ(f.sent(), expected);
    EXPECT_EQ(f.player(), TilePosition(102, 100, 7));
  }
}

// The wall at x 102 blocks the straight line, while the open second row leaves a way round, so the
// creature stays reachable.
TEST(Targeting, AWallOnTheLineMeansWalking) {
  MovementFixture f({
      "@.#M",
      "....",
  });
  makeWizard(f);
  EXPECT_FALSE(f.movement.follower().hasLineOfSight(f.world.at('@'), f.world.at('M'), 4));
  // The distance is 103 - 100 = 3, within the range of 4; the next check asks for 5.
  EXPECT_TRUE(f.movement.follower().hasLineOfSight(TilePosition(100, 101, 7), TilePosition(103, 101, 7), 4));
  EXPECT_FALSE(f.movement.follower().hasLineOfSight(TilePosition(100, 101, 7), TilePosition(105, 101, 7), 4))
      << "beyond the range";
  f.movement.follower().onCreatureTapped(f.creature('M'));
  // An empty log shows that the wizard did not act from afar, and the filled queue that a route
  // was planned instead.
  EXPECT_TRUE(f.sent().empty());
  EXPECT_FALSE(f.movement.walk().walkQueue.empty());
}

// Two conditions hold back a new plan, the timer and a walk in progress; the test lifts them one
// after the other.
TEST(Targeting, AMovingTargetIsReplannedAtMostEveryOneHundredTwentyMilliseconds) {
  MovementFixture f({"@......M"});
  f.movement.follower().onCreatureTapped(f.creature('M'));
  ASSERT_TRUE(f.movement.target().hasTarget());
  f.frame(0.016f);  // the first step starts: walking
  ASSERT_TRUE(f.movement.walk().gliding);
  // The creature moves one tile closer, from x 107 to 106, so the planned tile is out of date.
  f.state.placeCreature(f.idOf('M'), TilePosition(106, 100, 7), 2, f.movement.nowMillis(), 64);
  f.movement.follower().updateFollowTarget(0.05f);
  EXPECT_NE(f.movement.target().lastPlannedTargetTile, TilePosition(106, 100, 7)) << "held back while walking";
  // 0.05 + 0.08 = 0.13 s, past the 0.12 s limit.
  f.movement.follower().updateFollowTarget(0.08f);
  EXPECT_NE(f.movement.target().lastPlannedTargetTile, TilePosition(106, 100, 7))
      << "the timer ran out, but the player is still walking";
  // Standing still: at once.
  f.movement.stopStepGlide();
  f.movement.walk().walkQueue.clear();
  // A delta of 0 adds no waiting time, so the new plan comes from the player standing still.
  f.movement.follower().updateFollowTarget(0);
  EXPECT_EQ(f.movement.target().lastPlannedTargetTile, TilePosition(106, 100, 7));
}

TEST(Targeting, AnNpcIsLookedAtThenTalkedToAndItsFrameHidden) {
  MovementFixture f({"@..N"});
  f.movement.follower().onCreatureTapped(f.creature('N'));
  // The frame appears with the tap itself, before any step, at the NPC's left pixel edge: 103 * 64
  // = 6592.
  EXPECT_TRUE(f.npcFrameVisible);
  EXPECT_FLOAT_EQ(f.npcFrameX, 103 * 64.0f);
  f.walkOut();
  EXPECT_EQ(f.sent(),
            (std::vector<std::string>{"sendStep 101", "sendStep 101", "requestLookCreature 1", "requestChatWithNpc 1"}));
  EXPECT_FALSE(f.movement.target().hasTarget());
  EXPECT_FALSE(f.npcFrameVisible);
}

TEST(Targeting, TargetsAreDroppedWhenTheyLeaveTheFloorOrCannotBeReached) {
  MovementFixture f({"@..M"});
  f.movement.follower().onCreatureTapped(f.creature('M'));
  ASSERT_TRUE(f.movement.target().hasTarget());
  // Only the floor changes, from 7 to 6; x and y stay, so distance cannot be the reason for the
  // drop. It is noticed in the next frame.
  f.state.placeCreature(f.idOf('M'), TilePosition(103, 100, 6), 2, f.movement.nowMillis(), 64);
  f.frame(0.016f);
  EXPECT_FALSE(f.movement.target().hasTarget());

  // With a single row there is no way round the wall, so the tap itself ends without a target.
  MovementFixture fenced({"@#M"});
  fenced.movement.follower().onCreatureTapped(fenced.creature('M'));
  EXPECT_FALSE(fenced.movement.target().hasTarget());
  EXPECT_TRUE(fenced.sent().empty());
}

// makeWizard is not called here, so the answer has to come from the saved character whose name
// matches the one being played. Letter case is ignored in name and vocation, but "Ø" and "O"
// remain different letters.
TEST(Targeting, ASavedWizardCountsAsAWizard) {
  struct Case {
    const char* playing;
    const char* saved;
    const char* vocation;
    bool wizard;
  };
  // Names match in any letter case, in every script.
  const Case cases[] = {
      {"Merlin", "merlin", "Wizard", true},
      {"Ødegård", "øDEGÅRD", "wizard", true},
      {"Βάλια", "βάλια", "WIZARD", true},
      {"Ødegård", "Odegard", "wizard", false},
      {"Merlin", "merlin", "warrior", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.playing) + " / " + c.saved);
    MovementFixture f({"@"});
    f.settings.setCharacterName(c.playing);
    EXPECT_FALSE(f.movement.follower().isWizardCharacter()) << "no saved character yet";
    f.settings.editSavedCharacters([&](std::vector<SavedCharacter>& list) {
      list.push_back(SavedCharacter("1", c.saved, "", 1, 1, "", c.vocation, "male", "false"));
    });
    EXPECT_EQ(f.movement.follower().isWizardCharacter(), c.wizard);
  }
}

}  // namespace
}  // namespace velmar
