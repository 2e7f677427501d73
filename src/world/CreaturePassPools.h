#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/TilePosition.h"
#include "world/CreatureSortEntry.h"
#include "world/TileDrawState.h"

namespace velmar {

// The creature pass's records, reused frame to frame so a warm frame
// allocates nothing: sort entries and per-tile draw states come from pools
// that grow to the most ever needed and never shrink. Render thread only.
class CreaturePassPools {
 public:
  static constexpr size_t kListCapacity = 256;
  static constexpr size_t kSortPoolCapacity = 512;
  static constexpr size_t kTileStateCapacity = 256;

  CreaturePassPools();

  // The last pooled entry, or a new one when the pool is empty.
  CreatureSortEntry* obtainSortEntry();
  // Every entry of the list back to the pool; the caller clears the list.
  void recycleSortEntries(const std::vector<CreatureSortEntry*>& list);
  TileDrawState* obtainTileDrawState();
  // This check's state of the tile: the one already kept, else a reset one
  // from the pool.
  TileDrawState& getTileDrawState(const TilePosition& tile);
  // Every tile state of this check back to the pool.
  void recycleTileStates();

  std::vector<CreatureSortEntry*>& movingEntries() { return movingEntries_; }
  std::vector<CreatureSortEntry*>& settledEntries() { return settledEntries_; }
  // This check's tiles in the order first asked for (a list: a check touches
  // few tiles, and a list reuses its storage where a map would allocate).
  const std::vector<std::pair<TilePosition, TileDrawState*>>& tileStates() const { return tileStates_; }
  size_t sortEntriesMade() const { return sortEntries_.size(); }
  size_t tileStatesMade() const { return tileStatesOwned_.size(); }

 private:
  std::vector<std::unique_ptr<CreatureSortEntry>> sortEntries_;
  std::vector<CreatureSortEntry*> sortEntryPool_;
  std::vector<CreatureSortEntry*> movingEntries_;
  std::vector<CreatureSortEntry*> settledEntries_;
  std::vector<std::unique_ptr<TileDrawState>> tileStatesOwned_;
  std::vector<TileDrawState*> tileStatePool_;
  std::vector<std::pair<TilePosition, TileDrawState*>> tileStates_;
};

}  // namespace velmar
