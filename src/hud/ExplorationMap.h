#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "core/MapTile.h"
#include "core/TilePosition.h"
#include "net/GameScreenPort.h"
#include "world/WorldMaps.h"

namespace velmar {

// Every map position this character has seen, with the palette index that
// colours it. An entry, once made, never changes by exploring or merging.
// Render thread only.
class ExplorationMap {
 public:
  using Entries = std::unordered_map<TilePosition, int, TilePositionHash>;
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
  bool contains(int x, int y, int floor) const { return entries_.count(TilePosition(x, y, floor)) > 0; }
  // Keeps an existing entry; true when the position was new.
  bool record(const TilePosition& position, int index);
  void clear();
  size_t size() const { return entries_.size(); }
  const Entries& entries() const { return entries_; }
  void reserve(size_t count) { entries_.reserve(count); }

  // Moves on with every growth and every clear, so copies of the map (the
  // world map's floor cache) know when they are stale.
  uint64_t generation() const { return generation_; }

 private:
  int colourOf(int spriteId) const;

  ColourLookup lookup_;
  Entries entries_;
  uint64_t generation_ = 0;
};

}  // namespace velmar
