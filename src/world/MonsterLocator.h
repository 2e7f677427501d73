#pragma once

#include "core/TilePosition.h"

namespace velmar {

// Whether a monster stands on a tile or is stepping into it.
class MonsterLocator {
 public:
  virtual ~MonsterLocator() = default;
  virtual bool isMonsterOn(const TilePosition& position) const = 0;
};

}  // namespace velmar
