/*
 * Checks that looking up creatures by name, ignoring case, stays right while creatures are added,
 * replaced and removed. The list is driven directly first and then through the world state that
 * holds one. The lookups go through a helper that turns a miss into -1, and the number of indexed
 * names shows whether old names were dropped.
 */
#include "world/CreatureList.h"

#include <gtest/gtest.h>

#include <string>

#include "world/Creature.h"
#include "world/WorldState.h"

namespace velmar {
namespace {

std::shared_ptr<Creature> creature(int id, const std::string& name, int kind = 2) {
  return std::make_shared<Creature>(id, 128, name, kind, 2, TilePosition(100, 100, 7), 64, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 1, 0);
}

int idNamed(const CreatureList& list, const std::string& name) {
  const Creature* found = list.findByName(name);
  return found != nullptr ? found->getId() : -1;
}

TEST(CreatureList, TheNameIndexFollowsAppearancesReplacementsAndRemovals) {
  CreatureList list;
  list.insertOrAssign(9, creature(9, "Orc"));
  // The lower id goes in second, so a lookup that simply kept the first arrival would answer 9.
  list.insertOrAssign(4, creature(4, "oRC"));
  // The literal is split because "e" is a hex digit and would otherwise join the \x9F escape.
  list.insertOrAssign(6, creature(6, "Stra\xC3\x9F" "e"));  // Straße
  EXPECT_EQ(idNamed(list, "ORC"), 4) << "the lowest id of that name";
  EXPECT_EQ(idNamed(list, "STRASSE"), 6) << "full case folding";
  EXPECT_EQ(idNamed(list, "Orcs"), -1);

  list.erase(4);
  EXPECT_EQ(idNamed(list, "orc"), 9);
  // A new appearance under the same id renames it: the old name is gone.
  list.insertOrAssign(9, creature(9, "Troll"));
  EXPECT_EQ(idNamed(list, "orc"), -1);
  EXPECT_EQ(idNamed(list, "troll"), 9);
  // Ids 6 and 9 remain, so two names are left; "orc" went when its last holder was renamed.
  EXPECT_EQ(list.indexedNames(), 2u) << "an unused name leaves the index";
  EXPECT_EQ(list.erase(4), nullptr) << "an unknown id";

  list.clear();
  EXPECT_EQ(idNamed(list, "troll"), -1);
  EXPECT_EQ(list.indexedNames(), 0u);
}

TEST(CreatureList, TheWorldStateKeepsItsIndexThroughItsCreatureOperations) {
  WorldState world;
  auto add = [&](int id, const std::string& name) {
    world.addCreature(id, TilePosition(100, 100, 7), 2, name, 3, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  };
  add(3, "Elder Maren");
  add(5, "Tobin");
  EXPECT_EQ(idNamed(world.creatures(), "elder maren"), 3);
  // Adding under an id in use replaces the creature, so its former name must stop matching.
  add(3, "Sheep");
  EXPECT_EQ(idNamed(world.creatures(), "elder maren"), -1);
  EXPECT_EQ(idNamed(world.creatures(), "SHEEP"), 3);
  world.removeCreature(5);
  EXPECT_EQ(idNamed(world.creatures(), "tobin"), -1);
  EXPECT_EQ(world.creatures().indexedNames(), 1u);
}

TEST(CreatureList, LongNamesAreIndexedWhole) {
  CreatureList list;
  // The two names are 65,001 characters long and differ only in the last one. An index that cut
  // them at 65,000 would mix them up and would also match the bare prefix.
  const std::string longName(65'000, 'a');
  list.insertOrAssign(1, creature(1, longName + "x"));
  list.insertOrAssign(2, creature(2, longName + "y"));
  EXPECT_EQ(idNamed(list, std::string(65'000, 'A').append("Y")), 2);
  EXPECT_EQ(idNamed(list, longName), -1) << "a prefix is not a match";
}

}  // namespace
}  // namespace velmar
