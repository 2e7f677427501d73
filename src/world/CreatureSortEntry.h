#pragma once

#include <cstdint>

namespace velmar {

class Creature;

// One figure of the creature pass's depth sort (pooled): its tile in world
// pixels (not its interpolated position) and when it arrived there.
struct CreatureSortEntry {
  Creature* creature = nullptr;
  int64_t arrival = 0;
  float pixelX = 0;
  float pixelY = 0;
  int creatureId = 0;
};

}  // namespace velmar
