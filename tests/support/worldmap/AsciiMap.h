#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/TilePosition.h"
#include "world/WorldMaps.h"
#include "world/MonsterLocator.h"
#include "worldmap/MemorySpriteFlags.h"

namespace velmar {
class WorldState;
}

namespace velmar::test {

// A creature a letter of the map stands for.
struct AsciiCreature {
  char letter;
  int32_t id;
  int kind;  // 1 player, 2 and 4 monsters, 3 NPC
  TilePosition position;
};

// What an ASCII map gives: the tile map, the flags of its sprites, the
// creatures, and where each character was drawn.
struct AsciiWorld {
  WorldTileMap tiles;
  MemorySpriteFlags flags;
  std::vector<AsciiCreature> creatures;
  std::map<char, std::vector<TilePosition>> marks;

  // The first place the character was drawn (row by row); throws when absent.
  TilePosition at(char mark) const;
  const AsciiCreature& creature(char letter) const;
  // The sprite ids of each tile, for a server that keeps the same map.
  std::map<TilePosition, std::vector<int>> tileIds() const;
  // Copies the tiles into a world state's tile map and adds the creatures
  // (facing down, no outfit).
  void fill(WorldState& state, int tileSize = 64) const;
};

// Builds a world from rows of characters, the first row at the top (lowest
// y), the first column at the left:
//   '#' ground with a wall sprite (up)   '.' ground
//   'U' ground with a usable sprite (sh) 'F' ground with an fo sprite
//   '?' a ground sprite the catalogue lacks
//   ' ' no tile at all
// Any other character is ground. Every character drawn is recorded in
// marks with its places; a letter given a
// kind with creature() also places a creature there (ids 1, 2, ... in
// reading order unless given). By default 'M' is a monster (kind 2), 'K' a
// monster of kind 4, 'N' an NPC and 'P' another player.
class AsciiMapBuilder {
 public:
  static constexpr int32_t kGround = 1;
  static constexpr int32_t kWall = 2;
  static constexpr int32_t kUsable = 3;
  static constexpr int32_t kFo = 4;
  static constexpr int32_t kUnknownGround = 999;

  AsciiMapBuilder();
  explicit AsciiMapBuilder(std::vector<std::string> rows) : AsciiMapBuilder() { rows_ = std::move(rows); }

  AsciiMapBuilder& origin(int32_t x, int32_t y, int32_t floor);
  AsciiMapBuilder& rows(std::vector<std::string> rows);
  AsciiMapBuilder& creature(char letter, int kind);
  AsciiMapBuilder& creatureId(char letter, int32_t id);

  AsciiWorld build() const;

  // A walled maze of one-tile corridors on every odd row, joined by a gap
  // at alternate ends: the route from (1, 1) runs through every corridor.
  static std::vector<std::string> serpentine(int width, int height);

 private:
  std::vector<std::string> rows_;
  int32_t x_ = 100;
  int32_t y_ = 100;
  int32_t floor_ = 7;
  std::map<char, int> kinds_;
  std::map<char, int32_t> ids_;
};

// Monster tiles by position, for route searches that need no creatures.
class MonsterTiles : public MonsterLocator {
 public:
  MonsterTiles() = default;
  // The tiles of the world's monsters (kinds 2 and 4).
  explicit MonsterTiles(const AsciiWorld& world);
  void add(const TilePosition& position) { tiles_.insert(position); }
  void remove(const TilePosition& position) { tiles_.erase(position); }
  bool isMonsterOn(const TilePosition& position) const override { return tiles_.count(position) != 0; }
  bool listMonsterTiles(std::vector<TilePosition>& tiles) const override {
    tiles.insert(tiles.end(), tiles_.begin(), tiles_.end());
    return true;
  }

 private:
  std::set<TilePosition> tiles_;
};

}  // namespace velmar::test
