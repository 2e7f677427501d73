/*
 * Exercises the world's bookkeeping of creatures, ground items and equipment slots without a
 * running game. Times are passed in as plain numbers, so busy and arrival times can be checked
 * exactly. The creature tests follow one id through adding, stepping, placing, animating and
 * removal, and check that the maps keyed by id stay in line with the creature.
 */
#include "world/WorldState.h"

#include <gtest/gtest.h>

#include "MapAnimationLookup.h"
#include "core/ViewWindow.h"
#include "world/Creature.h"

namespace velmar {
namespace {

constexpr int kTile = 64;
constexpr int64_t kT = 5'000'000;

class WorldStateTest : public ::testing::Test {
 protected:
  // Adding an id that already exists replaces the creature, so a loop may call this again for a
  // fresh one. References from earlier calls must not be used after that.
  Creature& add(int id, TilePosition cell = TilePosition(100, 100, 7), int lookType = 128) {
    return world.addCreature(id, cell, 2, "Orc", 2, lookType, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, kTile);
  }

  // Declared before world, which takes its address, so it is built first and outlives it.
  test::MapAnimationLookup clips;
  WorldState world{&clips};
  // Centred on x 100 and 29 wide, the view reaches from x 86 to 114.
  ViewWindow view{TilePosition(100, 100, 7), 29, 21};
};

TEST_F(WorldStateTest, AStepIsBusyForItsLengthPlus120) {
  struct Case {
    int stepMillis;
    int64_t until;
  } cases[] = {{700, kT + 820}, {500, kT + 620}, {0, kT + 120}};
  for (const Case& k : cases) {
    Creature& c = add(3);
    // The duration must be set before the step, whose busy time is computed from it: 700 ms gives
    // kT + 700 + 120.
    c.setStepDuration(k.stepMillis);
    world.stepCreature(3, 1, kT, kTile);
    EXPECT_EQ(world.busyUntil().at(3), k.until) << k.stepMillis;
    EXPECT_EQ(world.arrivalTimes().at(3), k.until) << k.stepMillis;
    EXPECT_EQ(world.stepDestinations().at(3), TilePosition(101, 100, 7));
  }
}

TEST_F(WorldStateTest, StepsOfUnknownCreaturesAndWhileDeadAreDropped) {
  world.stepCreature(99, 1, kT, kTile);
  EXPECT_TRUE(world.busyUntil().empty());
  Creature& c = add(3);
  world.player().playerDead = true;
  world.stepCreature(3, 1, kT, kTile);
  EXPECT_FALSE(c.isWalking());
  EXPECT_TRUE(world.busyUntil().empty());
  EXPECT_TRUE(world.stepDestinations().empty());
}

TEST_F(WorldStateTest, PlacingSetsTheArrivalKnownOrNot) {
  // Id 8 has leftover step entries but no creature. Placing it still clears them and records the
  // arrival.
  world.busyUntil()[8] = 1;
  world.stepDestinations().insert_or_assign(8, TilePosition(1, 1, 7));
  world.placeCreature(8, TilePosition(5, 5, 7), 1, kT, kTile);
  EXPECT_EQ(world.arrivalTimes().at(8), kT);
  EXPECT_EQ(world.busyUntil().count(8), 0u);
  EXPECT_EQ(world.stepDestinations().count(8), 0u);

  Creature& c = add(3);
  c.setVisible(false);
  // Starts a step that the placement has to cancel; the creature must also turn visible again.
  world.stepCreature(3, 0, kT, kTile);
  world.placeCreature(3, TilePosition(5, 6, 7), 3, kT + 10, kTile);
  EXPECT_EQ(c.getPosition(), TilePosition(5, 6, 7));
  EXPECT_FALSE(c.isWalking());
  EXPECT_EQ(c.getCurrentAnimation(), 4);
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(world.arrivalTimes().at(3), kT + 10);
}

TEST_F(WorldStateTest, RemovalKeepsOnlyDyingCreatures) {
  clips.setSprite(2565, 25, 0.5f);
  add(1, TilePosition(1, 1, 7), 2565);
  add(2);
  // A clip exists for code 25, so creature 1 starts dying and is kept on removal. Creature 2 is
  // only walking and goes at once, along with its step entries.
  world.animateCreature(1, 25);
  world.stepCreature(2, 1, kT, kTile);
  world.removeCreature(1);
  world.removeCreature(2);
  ASSERT_EQ(world.dyingCreatures().size(), 1u);
  EXPECT_EQ(world.dyingCreatures()[0]->getId(), 1);
  EXPECT_TRUE(world.creatures().empty());
  EXPECT_TRUE(world.busyUntil().empty());
  EXPECT_TRUE(world.arrivalTimes().empty());
  EXPECT_TRUE(world.stepDestinations().empty());
}

TEST_F(WorldStateTest, ANewAppearanceReplacesTheOldOneEvenWhenDying) {
  clips.setSprite(2565, 25, 0.5f);
  add(1, TilePosition(1, 1, 7), 2565);
  world.animateCreature(1, 25);
  Creature& fresh = add(1, TilePosition(2, 2, 7));
  EXPECT_FALSE(fresh.isDying());
  EXPECT_EQ(world.findCreature(1), &fresh);
  // The new creature is not dying, so its removal leaves nothing behind of either appearance.
  world.removeCreature(1);
  EXPECT_TRUE(world.dyingCreatures().empty());
}

// Code 25 does not start dying here because only 24 and 28 were given clips. Code 28 has one but
// plays as an action.
TEST_F(WorldStateTest, AnimationCodesChooseDyingOrAction) {
  clips.setSprite(2565, 24, 0.5f);
  clips.setSprite(2565, 28, 0.5f);
  struct Case {
    int code;
    bool dying;
    int animation;
  } cases[] = {{24, true, 24}, {25, false, 3}, {28, false, 28}, {23, false, 1}};
  for (const Case& k : cases) {
    Creature& c = add(4, TilePosition(1, 1, 7), 2565);
    world.animateCreature(4, k.code);
    EXPECT_EQ(c.isDying(), k.dying) << k.code;
    EXPECT_EQ(c.getCurrentAnimation(), k.animation) << k.code;
  }
  world.animateCreature(77, 24);  // unknown: nothing
}

TEST_F(WorldStateTest, GroundItemsAndTiers) {
  world.setGroundItem(TilePosition(101, 100, 7), 500, 3, view);
  world.setGroundItem(TilePosition(102, 100, 7), 501, 0, view);
  world.setGroundItem(TilePosition(115, 100, 7), 502, 2, view);  // one past the right edge
  world.setGroundItem(TilePosition(101, 100, 6), 503, 2, view);  // another floor
  EXPECT_EQ(world.groundItems().size(), 2u);
  EXPECT_EQ(world.groundItemTiers().at(TilePosition(101, 100, 7)), 3);
  EXPECT_EQ(world.groundItemTiers().count(TilePosition(102, 100, 7)), 0u);
  // Setting the same item with tier 0 must erase the tier 3 stored earlier, not leave it.
  world.setGroundItem(TilePosition(101, 100, 7), 500, 0, view);
  EXPECT_EQ(world.groundItemTiers().count(TilePosition(101, 100, 7)), 0u);
  world.removeGroundItem(TilePosition(102, 100, 7));
  EXPECT_EQ(world.groundItems().size(), 1u);
}

TEST_F(WorldStateTest, TileEffectsNeedAKnownEffect) {
  world.addTileEffect(TilePosition(1, 1, 7), 5, 1.0f);
  EXPECT_TRUE(world.tileEffects().empty());
}

TEST_F(WorldStateTest, SlotIdsAndTheFirstFreeBackpackSlot) {
  EXPECT_EQ(world.firstFreeBackpackSlot(), 1);
  for (int slot : {1, 2, 3, 4}) world.setSlotId(slot, 100 + slot);
  EXPECT_EQ(world.firstFreeBackpackSlot(), 5);
  for (int slot = 5; slot <= 9; ++slot) world.setSlotId(slot, 7);
  EXPECT_EQ(world.firstFreeBackpackSlot(), -1);
  // Slot numbers start at 1, so slot 17 is index 16, the last one. Slots 18, 0 and 255 are out of
  // range and must not disturb it.
  world.setSlotId(17, 9);
  world.setSlotId(18, 5);
  world.setSlotId(0, 5);
  world.setSlotId(255, 5);
  EXPECT_EQ(world.slotItemIds()[16], 9);
  int ids[20];
  for (int i = 0; i < 20; ++i) ids[i] = i + 1;
  // Of the 20 ids offered, 17 fit; index 16 receives 17. A count of 0 afterwards leaves the stored
  // ids as they were.
  world.setAllSlotIds(ids, 20);
  EXPECT_EQ(world.slotItemIds()[16], 17);
  world.setAllSlotIds(ids, 0);
  EXPECT_EQ(world.slotItemIds()[0], 1);
}

}  // namespace
}  // namespace velmar
