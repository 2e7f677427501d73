#pragma once

#include "core/TilePosition.h"

namespace velmar {

// What the route searches ask of the world: the game screen answers from
// its tile map, walkability checker and creatures; tests and benchmarks from
// a map of their own.
class PathQuery {
 public:
  virtual ~PathQuery() = default;
  virtual bool hasTile(const TilePosition& position) const = 0;
  virtual bool canStep(const TilePosition& from, int direction) const = 0;
  // Some sprite of the tile is usable (a shop or depot entrance).
  virtual bool isUsable(const TilePosition& position) const = 0;
  virtual bool isMonsterOn(const TilePosition& position) const = 0;
  // The step from `from` in the direction meets an fo sprite.
  virtual bool hasFoAhead(const TilePosition& from, int direction) const = 0;
};

}  // namespace velmar
