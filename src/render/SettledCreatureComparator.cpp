/*
 * Turns the creature pass's three-way comparison into the strict less-than that sorting needs.
 */
#include "render/SettledCreatureComparator.h"

#include "render/CreaturePass.h"

namespace velmar {

bool SettledCreatureComparator::operator()(const CreatureSortEntry& a, const CreatureSortEntry& b) const {
  return CreaturePass::compareSettledCreatures(a, b) < 0;
}

}  // namespace velmar
