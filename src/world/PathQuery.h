#pragma once

#include <vector>

#include "core/Directions.h"
#include "core/TilePosition.h"
#include "world/StepGrid.h"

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
  // As MonsterLocator::listMonsterTiles.
  virtual bool listMonsterTiles(std::vector<TilePosition>& tiles) const {
    (void)tiles;
    return false;
  }
  // The step from `from` in the direction meets an fo sprite.
  virtual bool hasFoAhead(const TilePosition& from, int direction) const = 0;

  // A step from `from` in the direction: open when it may start and its tile
  // is known; for an open step, whether that tile is usable and whether the
  // step meets an fo sprite. One call per neighbour, so a query over a tile
  // map can answer it from one look-up.
  struct Step {
    bool open = false;
    bool usable = false;
    bool fo = false;
  };
  virtual Step step(const TilePosition& from, int direction) const {
    TilePosition next = Directions::neighbourPosition(from, direction);
    if (!canStep(from, direction) || !hasTile(next)) return {};
    return {true, isUsable(next), hasFoAhead(from, direction)};
  }
  // What step answers for the steps into the floor's tiles, as a grid, when
  // the query keeps one (a step's answer there depends on its destination
  // alone); null: the searches ask step by step.
  virtual const StepGrid* stepGrid(int32_t floor) const {
    (void)floor;
    return nullptr;
  }
};

}  // namespace velmar
