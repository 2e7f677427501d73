/*
 * Hands out sort entries and tile states from free lists, making a new one only when the list is
 * empty. The owning vectors hold unique_ptrs, so the raw pointers stay valid when those vectors
 * grow. A tile keeps one state until recycleTileStates returns them all.
 */
#include "world/CreaturePassPools.h"

namespace velmar {

CreaturePassPools::CreaturePassPools() {
  sortEntryPool_.reserve(kSortPoolCapacity);
  movingEntries_.reserve(kListCapacity);
  settledEntries_.reserve(kListCapacity);
  tileStatePool_.reserve(kTileStateCapacity);
  tileStates_.reserve(kTileStateCapacity);
}

CreatureSortEntry* CreaturePassPools::obtainSortEntry() {
  if (!sortEntryPool_.empty()) {
    // A reused entry still carries its last values; the caller overwrites them.
    CreatureSortEntry* entry = sortEntryPool_.back();
    sortEntryPool_.pop_back();
    return entry;
  }
  sortEntries_.push_back(std::make_unique<CreatureSortEntry>());
  return sortEntries_.back().get();
}

void CreaturePassPools::recycleSortEntries(const std::vector<CreatureSortEntry*>& list) {
  // An entry listed twice would later be handed to two figures.
  sortEntryPool_.insert(sortEntryPool_.end(), list.begin(), list.end());
}

TileDrawState* CreaturePassPools::obtainTileDrawState() {
  if (!tileStatePool_.empty()) {
    TileDrawState* state = tileStatePool_.back();
    tileStatePool_.pop_back();
    return state;
  }
  tileStatesOwned_.push_back(std::make_unique<TileDrawState>());
  return tileStatesOwned_.back().get();
}

TileDrawState& CreaturePassPools::getTileDrawState(const TilePosition& tile) {
  for (const auto& [known, state] : tileStates_) {
    if (known == tile) return *state;
  }
  TileDrawState* state = obtainTileDrawState();
  // Pooled states come back as they were left, so the reset belongs here, not in
  // obtainTileDrawState.
  state->reset();
  tileStates_.emplace_back(tile, state);
  return *state;
}

void CreaturePassPools::recycleTileStates() {
  for (const auto& [tile, state] : tileStates_) tileStatePool_.push_back(state);
  tileStates_.clear();
}

}  // namespace velmar
