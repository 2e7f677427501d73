/*
 * Joins the walkability checker and a monster locator behind the one interface the route searches
 * ask. It holds no state of its own and forwards each question, so answers follow the current map,
 * and monsters never influence canStep or step; a search has to ask about them separately.
 */
#pragma once

#include "world/MonsterLocator.h"
#include "world/PathQuery.h"
#include "world/WalkabilityChecker.h"

namespace velmar {

// The route searches' questions answered by the walkability checker and
// whatever knows where the monsters are.
class WalkabilityPathQuery : public PathQuery {
 public:
  // Both arguments are kept by reference and must outlive the query.
  WalkabilityPathQuery(const WalkabilityChecker& walkability, const MonsterLocator& monsters)
      : walkability_(walkability), monsters_(monsters) {}

  bool hasTile(const TilePosition& position) const override { return walkability_.hasTile(position); }
  bool canStep(const TilePosition& from, int direction) const override {
    return walkability_.canStep(from, direction);
  }
  bool isUsable(const TilePosition& position) const override { return walkability_.hasUsableSprite(position); }
  bool isMonsterOn(const TilePosition& position) const override { return monsters_.isMonsterOn(position); }
  bool listMonsterTiles(std::vector<TilePosition>& tiles) const override { return monsters_.listMonsterTiles(tiles); }
  bool hasFoAhead(const TilePosition& from, int direction) const override {
    return walkability_.hasFoSpriteAhead(from, direction);
  }
  // One tile lookup replaces separate canStep, usable and fo questions about the same neighbour.
  Step step(const TilePosition& from, int direction) const override {
    WalkabilityChecker::StepView view = walkability_.stepView(from, direction);
    return {view.open, view.usable, view.fo};
  }
  // May be null. The grid belongs to the checker, and asking for another floor rebuilds it in
  // place, so a pointer from an earlier call then shows the new floor.
  const StepGrid* stepGrid(int32_t floor) const override { return walkability_.stepGrid(floor); }

 private:
  const WalkabilityChecker& walkability_;
  const MonsterLocator& monsters_;
};

}  // namespace velmar
