/*
 * Answers who stands on a tile by scanning the world's creatures, with no index by tile kept
 * between calls. Each scan reads the clock once and measures the creatures against that one
 * instant, so a step cannot end halfway through it. occupiesTile holds the rule for one tile;
 * listMonsterTiles walks the same rule from creature to tiles, so the two must change together.
 */
#include "world/TileOccupancy.h"

#include "framework/core/Clock.h"
#include "world/Creature.h"
#include "world/WorldState.h"

namespace velmar {

TileOccupancy::TileOccupancy(const WorldState& world, Clock now) : world_(world), now_(std::move(now)) {}

int64_t TileOccupancy::now() const { return now_ ? now_() : fw::Time::nanoTime() / 1'000'000; }

int TileOccupancy::tapPriority(int kind) {
  if (kind == 3) return 0;
  if (isMonsterKind(kind)) return 1;
  return 2;
}

bool TileOccupancy::occupiesTile(int id, const Creature* creature, const TilePosition& position,
                                 int64_t nowMillis) const {
  if (creature == nullptr || !creature->isVisible()) return false;
  if (creature->getPosition() == position) return true;
  auto busy = world_.busyUntil().find(id);
  // The end of the step is exclusive: busy until 1500, a creature still claims its destination at
  // 1499 and no longer at 1500.
  if (busy == world_.busyUntil().end() || nowMillis >= busy->second) return false;
  auto destination = world_.stepDestinations().find(id);
  return destination != world_.stepDestinations().end() && destination->second == position;
}

Creature* TileOccupancy::findMonsterOn(const TilePosition& position) const {
  int64_t nowMillis = now();
  for (const auto& [id, creature] : world_.creatures()) {
    if (creature && isMonsterKind(creature->getKind()) && occupiesTile(id, creature.get(), position, nowMillis)) {
      return creature.get();
    }
  }
  return nullptr;
}

// Appends without clearing the vector, and lists a tile twice when two monsters claim it.
bool TileOccupancy::listMonsterTiles(std::vector<TilePosition>& tiles) const {
  int64_t nowMillis = now();
  for (const auto& [id, creature] : world_.creatures()) {
    if (!creature || !creature->isVisible() || !isMonsterKind(creature->getKind())) continue;
    // Where occupiesTile counts it: its own tile, and the destination of a
    // step still running.
    tiles.push_back(creature->getPosition());
    auto busy = world_.busyUntil().find(id);
    if (busy == world_.busyUntil().end() || nowMillis >= busy->second) continue;
    auto destination = world_.stepDestinations().find(id);
    if (destination != world_.stepDestinations().end()) tiles.push_back(destination->second);
  }
  return true;
}

Creature* TileOccupancy::creatureOnTile(const TilePosition& position) const {
  int64_t nowMillis = now();
  Creature* best = nullptr;
  // One above the largest tapPriority, so the first occupant found is taken whatever its kind.
  int bestPriority = 3;
  for (const auto& [id, creature] : world_.creatures()) {
    if (!creature || !occupiesTile(id, creature.get(), position, nowMillis)) continue;
    int priority = tapPriority(creature->getKind());
    if (priority == 0) return creature.get();
    // Strictly less, so on equal priority the creature met earlier stays.
    if (priority < bestPriority) {
      best = creature.get();
      bestPriority = priority;
    }
  }
  return best;
}

}  // namespace velmar
