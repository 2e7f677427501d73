#pragma once

#include "world/CreatureSortEntry.h"

namespace velmar {

// The creature pass's order of standing figures: north before south, west
// before east, then the later arrival first, then by id. True when a is
// drawn before b.
struct SettledCreatureComparator {
  bool operator()(const CreatureSortEntry& a, const CreatureSortEntry& b) const;
  bool operator()(const CreatureSortEntry* a, const CreatureSortEntry* b) const { return (*this)(*a, *b); }
};

}  // namespace velmar
