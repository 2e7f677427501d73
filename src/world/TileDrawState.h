#pragma once

#include <cstdint>
#include <limits>

namespace velmar {

// Who stands first on one occupied tile during a stack check (pooled).
struct TileDrawState {
  int64_t firstArrival = std::numeric_limits<int64_t>::max();
  int occupantCount = 0;
  // -1: the earliest occupant is not a creature.
  int firstCreatureId = -1;
  bool hasStanding = false;
  bool firstIsPlayer = false;

  // The first standing occupant always wins against a reset state.
  void reset() { *this = TileDrawState(); }
};

}  // namespace velmar
