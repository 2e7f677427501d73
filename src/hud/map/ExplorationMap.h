#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"
#include "net/dispatch/GameScreenPort.h"
#include "world/WorldMaps.h"

namespace velmar {

// Every map position this character has seen, with the palette index that
// colours it. An entry, once made, never changes by exploring or merging.
// Render thread only.
class ExplorationMap {
 public:
  struct Entry {
    TilePosition position;
    int index;
    bool operator==(const Entry& other) const = default;
  };
  // In the order recorded, which means nothing more.
  using Entries = std::vector<Entry>;
  // The minimap colour of a tile sprite, -1 for none or an unknown sprite.
  using ColourLookup = std::function<int(int spriteId)>;

  // Without a lookup the tile catalogue's sprites are asked.
  explicit ExplorationMap(ColourLookup lookup = {});

  // The top-most id of the tile with a minimap colour gives the index; 0
  // when none has one.
  int paletteIndexForTile(const MapTile& tile) const;
  // For server-sent positions: 0 for ids of 0 or less, unknown sprites and
  // sprites without colour.
  int paletteIndexForSprite(int spriteId) const;

  // Records the tiles of the map within radius steps along x and y of the
  // player that are not explored yet. Returns how many were recorded.
  int exploreAround(const WorldTileMap& tiles, int playerX, int playerY, int floor, int radius);
  // Records every server position not explored yet; returns how many.
  int merge(const PositionMap& tiles);

  std::optional<int> indexAt(int x, int y, int floor) const;
  bool contains(int x, int y, int floor) const { return find(TilePosition(x, y, floor)) != kNone; }
  // Keeps an existing entry; true when the position was new.
  bool record(const TilePosition& position, int index);
  // record for each in order (a file read back); returns how many were new.
  size_t recordAll(const Entry* entries, size_t count);
  // clear, then record each of the count entries entryAt(0), entryAt(1), ...
  // in order, straight into the storage the map keeps; returns how many
  // there are (repeats keep the first).
  template <typename EntryAt>
  size_t replaceAll(size_t count, EntryAt entryAt) {
    clear();
    entries_.reserve(count);
    for (size_t i = 0; i < count; ++i) entries_.push_back(entryAt(i));
    growTableFor(entries_.size());
    return indexFrom(0);
  }
  void clear();
  size_t size() const { return entries_.size(); }
  const Entries& entries() const { return entries_; }
  void reserve(size_t count);

  // Moves on with every growth and every clear, so copies of the map (the
  // world map's floor cache) know when they are stale.
  uint64_t generation() const { return generation_; }

 private:
  // One slot of the open-addressed index over entries_: the position's
  // hash and its entry's number + 1 (0: free). Positions are looked up
  // without one allocation per entry; the positions' own hash, built for
  // stored files, collides too often for a table this size.
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = 0;
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  static uint32_t hashOf(const TilePosition& position);
  // The entry's number, or kNone.
  size_t find(const TilePosition& position) const;
  // Keeps the table at most half full for count entries.
  void growFor(size_t count);
  // The same for a table about to be filled afresh: cleared, nothing placed.
  void growTableFor(size_t count);
  // Indexes entries_ from `first` on, dropping each whose position the map
  // already holds (before it or earlier in the batch) and closing the gaps;
  // the table has room for them all. Returns how many were kept.
  size_t indexFrom(size_t first);
  void place(uint32_t hash, uint32_t entryNumber);
  // Into a table with room for one more.
  bool insert(const TilePosition& position, int index, uint32_t hash);

  int colourOf(int spriteId) const;

  ColourLookup lookup_;
  Entries entries_;
  std::vector<Slot> slots_;
  uint64_t generation_ = 0;
};

}  // namespace velmar
