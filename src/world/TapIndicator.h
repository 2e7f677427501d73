#pragma once

#include "core/TilePosition.h"

namespace velmar {

// One tap on the map: where, and when on the screen clock (seconds).
struct TapIndicator {
  TilePosition position;
  float startTime;
};

}  // namespace velmar
