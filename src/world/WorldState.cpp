/*
 * Holds the creatures, ground items, tile effects and item slots, and changes them one event at a
 * time. Creatures are found by id, and three maps under the same ids carry their step timing: busy
 * time, arrival time and step destination. stepCreature, placeCreature and removeCreature keep
 * those maps in line with the creature, and tile occupancy is worked out from them. Most events
 * for an unknown creature id are ignored.
 */
#include "world/WorldState.h"

#include <algorithm>

#include "assets/Assets.h"
#include "assets/EffectLoader.h"
#include "core/Directions.h"
#include "core/ViewWindow.h"
#include "world/Creature.h"

namespace velmar {

WorldState::WorldState(const CreatureAnimationLookup* animations) : animations_(animations) {}

Creature* WorldState::findCreature(int id) const {
  auto it = creatures_.find(id);
  return it == creatures_.end() ? nullptr : it->second.get();
}

Creature& WorldState::addCreature(int id, const TilePosition& cell, int facing, const std::string& name, int kind,
                                  int lookType, int subOutfit, int hair, int skin, int body, int misc, int hairColor,
                                  int skinColor, int bodyColor1, int bodyColor2, int miscColor, int level,
                                  int nameIconId, int tileSize) {
  auto creature = std::make_shared<Creature>(id, lookType, name, kind, facing, cell, tileSize, subOutfit, hair, skin,
                                             body, misc, hairColor, skinColor, bodyColor1, bodyColor2, miscColor,
                                             level, nameIconId, animations_);
  creature->setVisible(true);
  // Taken before the pointer is moved into the map; the creature itself stays where it is, so the
  // reference remains good while something owns it.
  Creature& added = *creature;
  creatures_.insertOrAssign(id, std::move(creature));
  return added;
}

// A creature removed while dying moves to dyingCreatures_ and can no longer be found by id, which
// leaves the id free for another. The timing entries go in either case, or a later creature with
// this id would inherit them.
void WorldState::removeCreature(int id) {
  if (std::shared_ptr<Creature> left = creatures_.erase(id); left && left->isDying()) {
    dyingCreatures_.push_back(std::move(left));
  }
  busyUntil_.erase(id);
  arrivalTimes_.erase(id);
  stepDestinations_.erase(id);
}

void WorldState::stepCreature(int id, int direction, int64_t arrivedAtMillis, int tileSize) {
  if (player_.playerDead) return;
  Creature* creature = findCreature(id);
  if (creature == nullptr) return;
  // Worked out from the position the creature has before startStep is called.
  std::optional<TilePosition> destination = Directions::stepTarget(creature->getPosition(), direction);
  if (destination) {
    stepDestinations_.insert_or_assign(id, *destination);
  } else {
    // A destination left from an earlier step would come back to life with the new busy time, and
    // the creature would count on the wrong tile.
    stepDestinations_.erase(id);
  }
  int millis = creature->getStepDuration();
  creature->startStep(direction, tileSize, static_cast<float>(millis) / 1000.0f);
  // Counted from the arrival of the step, not from now: arriving at 10000 with a duration of 500
  // gives 10500 plus kStepSettleMillis, while startStep gets the duration as 0.5 seconds.
  int64_t until = arrivedAtMillis + millis + kStepSettleMillis;
  busyUntil_[id] = until;
  // The arrival is the end of the step, so a creature still walking ranks behind one that reached
  // the tile before then.
  arrivalTimes_[id] = until;
}

void WorldState::placeCreature(int id, const TilePosition& cell, int facing, int64_t arrivedAtMillis, int tileSize) {
  if (Creature* creature = findCreature(id)) {
    creature->placeAt(cell, tileSize);
    creature->setFacing(facing);
    creature->setVisible(true);
  }
  // Placing ends a running step. If these entries stayed, the creature would also count on the old
  // step's destination until its time ran out.
  busyUntil_.erase(id);
  stepDestinations_.erase(id);
  arrivalTimes_[id] = arrivedAtMillis;
}

void WorldState::animateCreature(int id, int code) {
  Creature* creature = findCreature(id);
  if (creature == nullptr) return;
  // Both ends belong to the range: 24 and 27 start dying, 23 and 28 are played as actions.
  if (code >= 24 && code <= 27) {
    creature->startDying(code);
  } else {
    creature->playAction(code);
  }
}

void WorldState::setCreatureOutfit(int id, int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                   int hairColor, int skinColor, int bodyColor1, int bodyColor2, int miscColor) {
  Creature* creature = findCreature(id);
  if (creature == nullptr) return;
  creature->setSubOutfit(subOutfit);
  creature->setOutfit(lookType, hair, skin, body, misc, hairColor, skinColor, bodyColor1, bodyColor2, miscColor);
}

void WorldState::setGroundItem(const TilePosition& cell, int itemId, int tier, const ViewWindow& view) {
  // An item outside the view is dropped, and whatever the maps already hold for that cell stays.
  if (!view.isInView(cell)) return;
  groundItems_.insert_or_assign(cell, itemId);
  if (tier >= 1) {
    groundItemTiers_.insert_or_assign(cell, tier);
  } else {
    // Without this, an item with no tier would show the tier of the one it replaced.
    groundItemTiers_.erase(cell);
  }
}

void WorldState::removeGroundItem(const TilePosition& cell) {
  groundItems_.erase(cell);
  groundItemTiers_.erase(cell);
}

void WorldState::addTileEffect(const TilePosition& cell, int effectId, float clockSeconds) {
  std::shared_ptr<EffectLoader> effects = Assets::getEffectLoader();
  // Checked before the map is indexed, since indexing creates the cell's entry. Effects on one
  // cell add up and do not replace each other.
  if (!effects || effects->getEffect(effectId) == nullptr) return;
  tileEffects_[cell].push_back(TileEffectInstance{effectId, clockSeconds});
}

void WorldState::setAllSlotIds(const int* ids, size_t count) {
  // Surplus ids are cut off; with fewer than kSlotCount, the remaining slots keep their old items.
  size_t n = std::min(count, static_cast<size_t>(kSlotCount));
  std::copy(ids, ids + n, slotItemIds_.begin());
}

void WorldState::setSlotId(int slot, int itemId) {
  // Slots count from 1 and the array from 0, so slot 1 is index 0. Numbers out of range are
  // ignored.
  if (slot >= 1 && slot <= kSlotCount) slotItemIds_[static_cast<size_t>(slot - 1)] = itemId;
}

// Item id 0 marks a free slot: with 7, 0, 9 in the first three, the result is 2. -1 means the
// backpack slots are full.
int WorldState::firstFreeBackpackSlot() const {
  for (int slot = 1; slot <= kBackpackSlots; ++slot) {
    if (slotItemIds_[static_cast<size_t>(slot - 1)] == 0) return slot;
  }
  return -1;
}

}  // namespace velmar
