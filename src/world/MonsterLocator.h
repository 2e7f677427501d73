#pragma once

#include <vector>

#include "core/TilePosition.h"

namespace velmar {

// Whether a monster stands on a tile or is stepping into it.
class MonsterLocator {
 public:
  virtual ~MonsterLocator() = default;
  virtual bool isMonsterOn(const TilePosition& position) const = 0;
  // Appends every tile isMonsterOn holds for at this moment (a tile may
  // come more than once). False when the locator cannot list them: callers
  // then ask tile by tile.
  virtual bool listMonsterTiles(std::vector<TilePosition>& tiles) const {
    (void)tiles;
    return false;
  }
};

}  // namespace velmar
