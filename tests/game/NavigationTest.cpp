/*
 * Calls the NavigationGuide by hand over a movement fixture and checks the stored navigation
 * state, the recorded HUD lines and the top messages. Each test sets a target, and most then call
 * a hint, step or path update themselves. No frames run, so a message or path can only come from
 * the calls in the test.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"

namespace velmar {
namespace {

using test::MovementFixture;

// The translation table is empty in these tests: a key shows as itself,
// with its placeholders filled where the key has any (none do).
struct Guided : MovementFixture {
  // The map is the player's single tile at (100, 100) on floor 7, the start that the distances
  // below are measured from.
  Guided() : MovementFixture({"@"}) {}
  NavigationGuide& guide() { return movement.guide(); }
  NavigationState& nav() { return movement.navigation(); }
  // Changes the position in the settings only; the guide is not told of a step.
  void at(int x, int y, int floor = 7) { settings.setPlayerPosition(x, y, floor); }
};

TEST(Navigation, OnlyTheFirstLineOfTheTextIsKept) {
  Guided g;
  g.guide().setNavigationTarget(TilePosition(150, 100, 7), std::string("Find the smith\nsecond line"));
  EXPECT_EQ(g.nav().navigationText, "Find the smith");
  EXPECT_TRUE(g.hud.has("setInfoText Find the smith"));
  // 150 - 100 = 50, stored by setting the target, before any hint update.
  EXPECT_EQ(g.nav().lastNavigationDistance, 50);
}

TEST(Navigation, ReachedWithinTwoStepsOnceAndTheHudKeepsItsMarker) {
  Guided g;
  g.guide().setNavigationTarget(TilePosition(102, 100, 7), std::string("goal"));
  g.guide().updateNavigationHint();
  EXPECT_EQ(g.topMessages, (std::vector<std::string>{"id_target_reached"}));
  EXPECT_FALSE(g.nav().navigationTarget);
  // Reaching the goal dropped the target, so a second update has nothing to report.
  g.guide().updateNavigationHint();
  EXPECT_EQ(g.topMessages.size(), 1u);
  // The one marker line came from setting the target; clearing it would have added a
  // "setNavigationMarker none" line.
  EXPECT_EQ(g.hud.countOf("setNavigationMarker"), 1) << "not cleared by the client";
}

TEST(Navigation, FloorsAndDistanceLines) {
  // The keys with placeholders, as a translation would give them.
  Guided g;
  g.guide().setNavigationTarget(TilePosition(157, 100, 5), std::string("goal"));
  g.guide().updateNavigationHint();
  ASSERT_EQ(g.topMessages.size(), 1u);
  EXPECT_EQ(g.topMessages[0], "id_go_to_text_s\nid_go_number_d_levels_direction_s\nid_you_are_distance_d_steps_away");
  // 157 - 100 = 57: the two floors between 7 and 5 get a line of their own and do not add to the
  // distance.
  EXPECT_EQ(g.nav().lastNavigationDistance, 57);
}

TEST(Navigation, HintsAtThresholdsOnTheWayIn) {
  Guided g;
  g.at(0, 0);
  g.guide().setNavigationTarget(TilePosition(120, 0, 7), std::string("goal"));
  struct Step {
    int x;
    size_t messages;
  } steps[] = {{25, 1}, {60, 1}, {70, 2}, {70, 2}};
  // The steps leave 95, 60, 50 and 50 tiles to go, and messages is the running total. It rises on
  // first coming to 50, and staying there adds nothing.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    // The settings stay at (0, 0), so the distance has to be taken from the position passed in.
    g.guide().onPlayerStepped(TilePosition(s.x, 0, 7));
    EXPECT_EQ(g.topMessages.size(), s.messages);
  }
}

TEST(Navigation, ThePreviewHoldsTwentyTilesAndIsNotRecomputedWhileNothingMoves) {
  // Open ground runs to x = 130, past both targets, so only their distance of 21 or 20 decides
  // whether a preview is shown.
  MovementFixture f({"@" + std::string(30, '.')});
  NavigationGuide& guide = f.movement.guide();
  guide.setNavigationTarget(TilePosition(121, 100, 7), std::string("goal"));
  guide.updateNavigationPath();
  EXPECT_FALSE(f.movement.navigation().navigationPathShown) << "21 away";
  EXPECT_TRUE(f.movement.navigation().navigationPath.empty());
  guide.setNavigationTarget(TilePosition(120, 100, 7), std::string("goal"));
  guide.updateNavigationPath();
  ASSERT_TRUE(f.movement.navigation().navigationPathShown);
  // The player's own tile is left out: x = 101 to 120 makes 20 tiles.
  ASSERT_EQ(f.movement.navigation().navigationPath.size(), 20u);
  EXPECT_EQ(f.movement.navigation().navigationPath.front(), TilePosition(101, 100, 7));
  // A wall appears on the way; nobody moved, so the preview stays.
  f.state.tileMap().at(TilePosition(101, 100, 7)).addTileId(test::AsciiMapBuilder::kWall);
  guide.updateNavigationPath();
  // The map is one row high, so the wall leaves no way through and a recomputed path could not
  // have 20 tiles.
  EXPECT_EQ(f.movement.navigation().navigationPath.size(), 20u);
}

TEST(Navigation, AServerTargetOfZeroClearsTheTargetAndTheHud) {
  Guided g;
  // A real target comes first, so that the next call has something to clear.
  g.guide().setNavigationTarget(TilePosition(150, 100, 7), std::string("goal"));
  g.guide().setNavigationTarget(TilePosition(0, 0, 0), std::string("ignored"));
  EXPECT_FALSE(g.nav().navigationTarget);
  EXPECT_TRUE(g.hud.has("setNavigationMarker none"));
  EXPECT_TRUE(g.hud.has("setInfoText "));
}

}  // namespace
}  // namespace velmar
