#pragma once

#include <cstdint>
#include <functional>

#include "core/TilePosition.h"
#include "world/MonsterLocator.h"

namespace velmar {

class Creature;
class WorldState;

// What stands on a tile, from the world state's creatures and their step
// timing: a creature counts on its own tile and, while its step runs, on the
// step's destination too. Invisible creatures count nowhere. Render thread.
class TileOccupancy : public MonsterLocator {
 public:
  using Clock = std::function<int64_t()>;

  // now: monotonic milliseconds (the world state's step times); the
  // screen's clock unless given.
  explicit TileOccupancy(const WorldState& world, Clock now = {});

  static bool isMonsterKind(int kind) { return kind == 2 || kind == 4; }
  // 0 NPC, 1 monster, 2 anything else: what a tap or a step on a shared
  // tile means.
  static int tapPriority(int kind);

  bool occupiesTile(int id, const Creature* creature, const TilePosition& position, int64_t nowMillis) const;
  // The first visible monster on the tile, in id order; none when there is none.
  Creature* findMonsterOn(const TilePosition& position) const;
  bool isMonsterOn(const TilePosition& position) const override { return findMonsterOn(position) != nullptr; }
  // The tiles of the visible monsters and the destinations of their
  // running steps: one pass over the creatures for a whole route search.
  bool listMonsterTiles(std::vector<TilePosition>& tiles) const override;
  // The creature a tap or a step on the tile means: an NPC at once, else a
  // monster, else anyone; ties go to the lower id.
  Creature* creatureOnTile(const TilePosition& position) const;

 private:
  int64_t now() const;

  const WorldState& world_;
  Clock now_;
};

}  // namespace velmar
