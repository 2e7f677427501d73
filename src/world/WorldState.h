#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/CreatureList.h"
#include "world/PlayerStatus.h"
#include "world/ScreenEffects.h"
#include "world/WorldMaps.h"

namespace velmar {

class CreatureAnimationLookup;
class ViewWindow;

// The world as the game server reports it, kept on the render thread: the
// streamed map cells, ground items and their tiers, running tile effects,
// the creatures with their step timing, the removed creatures still dying,
// the item ids of the inventory slots, the player's own state and the
// screen effects. The game screen applies every server event to it in a
// posted task, so nothing here is locked.
//
// Times are monotonic milliseconds.
class WorldState {
 public:
  static constexpr int kSlotCount = 17;
  static constexpr int kBackpackSlots = 9;
  // A step counts as running this long after its animation ends.
  static constexpr int64_t kStepSettleMillis = 120;

  explicit WorldState(const CreatureAnimationLookup* animations = nullptr);
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // Handing the map out for change moves its revision on, so what is
  // derived from it (the walkability grid) is built again before its next
  // use. Take the map anew for each change rather than keeping the reference.
  WorldTileMap& tileMap() {
    ++tileMapRevision_;
    return tileMap_;
  }
  const WorldTileMap& tileMap() const { return tileMap_; }
  uint64_t tileMapRevision() const { return tileMapRevision_; }
  CellValueMap& groundItems() { return groundItems_; }
  const CellValueMap& groundItems() const { return groundItems_; }
  CellValueMap& groundItemTiers() { return groundItemTiers_; }
  const CellValueMap& groundItemTiers() const { return groundItemTiers_; }
  TileEffectMap& tileEffects() { return tileEffects_; }
  const TileEffectMap& tileEffects() const { return tileEffects_; }

  // Changed only through the creature operations below, which keep the
  // list's name index; the creatures themselves stay changeable.
  const CreatureList& creatures() const { return creatures_; }
  Creature* findCreature(int id) const;
  CreatureTimeMap& arrivalTimes() { return arrivalTimes_; }
  const CreatureTimeMap& arrivalTimes() const { return arrivalTimes_; }
  CreatureTimeMap& busyUntil() { return busyUntil_; }
  const CreatureTimeMap& busyUntil() const { return busyUntil_; }
  CreatureCellMap& stepDestinations() { return stepDestinations_; }
  const CreatureCellMap& stepDestinations() const { return stepDestinations_; }
  std::vector<std::shared_ptr<Creature>>& dyingCreatures() { return dyingCreatures_; }

  std::array<int, kSlotCount>& slotItemIds() { return slotItemIds_; }
  const std::array<int, kSlotCount>& slotItemIds() const { return slotItemIds_; }
  PlayerStatus& player() { return player_; }
  const PlayerStatus& player() const { return player_; }
  ScreenEffects& screenEffects() { return effects_; }
  const ScreenEffects& screenEffects() const { return effects_; }

  // --- creatures ---
  // A new visible creature replaces any with that id (a dying one too).
  Creature& addCreature(int id, const TilePosition& cell, int facing, const std::string& name, int kind, int lookType,
                        int subOutfit, int hair, int skin, int body, int misc, int hairColor, int skinColor,
                        int bodyColor1, int bodyColor2, int miscColor, int level, int nameIconId, int tileSize);
  // A dying creature moves to the dying list; the timing entries go.
  void removeCreature(int id);
  // Dropped while the player is dead. arrivedAtMillis is when the step
  // message arrived: the step is busy until then + the step length + 120 ms.
  void stepCreature(int id, int direction, int64_t arrivedAtMillis, int tileSize);
  // Known or not, the id's arrival becomes the message's arrival.
  void placeCreature(int id, const TilePosition& cell, int facing, int64_t arrivedAtMillis, int tileSize);
  // Codes 24..27 start dying, any other plays an action.
  void animateCreature(int id, int code);
  void setCreatureOutfit(int id, int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                         int skinColor, int bodyColor1, int bodyColor2, int miscColor);

  // --- cells ---
  // Ignored when the cell is not in the view; a tier below 1 removes the tier.
  void setGroundItem(const TilePosition& cell, int itemId, int tier, const ViewWindow& view);
  void removeGroundItem(const TilePosition& cell);
  // Ignored for an effect the catalogue does not have.
  void addTileEffect(const TilePosition& cell, int effectId, float clockSeconds);

  // --- inventory ---
  void setAllSlotIds(const int* ids, size_t count);
  // Slots 1..17; any other slot is ignored.
  void setSlotId(int slot, int itemId);
  // The first backpack slot 1..9 without an item, or -1.
  int firstFreeBackpackSlot() const;

 private:
  const CreatureAnimationLookup* animations_;
  WorldTileMap tileMap_;
  uint64_t tileMapRevision_ = 0;
  CellValueMap groundItems_;
  CellValueMap groundItemTiers_;
  TileEffectMap tileEffects_;
  CreatureList creatures_;
  CreatureTimeMap arrivalTimes_;
  CreatureTimeMap busyUntil_;
  CreatureCellMap stepDestinations_;
  std::vector<std::shared_ptr<Creature>> dyingCreatures_;
  std::array<int, kSlotCount> slotItemIds_{};
  PlayerStatus player_;
  ScreenEffects effects_;
};

}  // namespace velmar
