/*
 * Turns the creature pass's three-way comparison into the strict less-than that ordered sorting
 * needs.
 */
#include "render/MovingCreatureComparator.h"

#include "render/CreaturePass.h"

namespace velmar {

bool MovingCreatureComparator::operator()(const CreatureSortEntry& a, const CreatureSortEntry& b) const {
  return CreaturePass::compareMovingCreatures(a, b) < 0;
}

}  // namespace velmar
