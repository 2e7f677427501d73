/*
 * Remembers explored positions together with a palette index worked out once, when the position is
 * first recorded. Exploring, merging and single records all skip positions already present, and
 * colours come from the given lookup or, without one, from the tile loader. The generation counter
 * rises once for a call that added something, however many entries it added.
 */
#include "hud/ExplorationMap.h"

#include <exception>

#include "assets/Assets.h"
#include "assets/TileLoader.h"
#include "assets/TileSprite.h"

namespace velmar {

ExplorationMap::ExplorationMap(ColourLookup lookup) : lookup_(std::move(lookup)) {}

int ExplorationMap::colourOf(int spriteId) const {
  if (lookup_) return lookup_(spriteId);
  std::shared_ptr<TileLoader> loader = Assets::getTileLoader();
  if (!loader) return -1;
  const TileSprite* sprite = loader->getTileSprite(spriteId);
  return sprite ? sprite->getMinimapColor() : -1;
}

int ExplorationMap::paletteIndexForTile(const MapTile& tile) const {
  // Walked without building the id list: the last id is the top-most.
  for (size_t i = tile.idCount(); i-- > 0;) {
    // With colours 5, 7 and -1 from bottom to top, the result is 7.
    const int colour = colourOf(tile.idAt(i));
    if (colour != -1) return colour;
  }
  return 0;
}

int ExplorationMap::paletteIndexForSprite(int spriteId) const {
  // Such ids are answered here and do not reach the lookup.
  if (spriteId <= 0) return 0;
  try {
    const int colour = colourOf(spriteId);
    return colour == -1 ? 0 : colour;
  } catch (const std::exception&) {
    return 0;
  }
}

int ExplorationMap::exploreAround(const WorldTileMap& tiles, int playerX, int playerY, int floor, int radius) {
  if (tiles.empty()) return 0;
  int recorded = 0;
  // Covers a square, so radius 2 checks 25 positions.
  for (int dx = -radius; dx <= radius; ++dx) {
    for (int dy = -radius; dy <= radius; ++dy) {
      const TilePosition at(playerX + dx, playerY + dy, floor);
      // Tested before the colour is worked out, which spares the lookup for known tiles.
      if (entries_.count(at) > 0) continue;
      auto tile = tiles.find(at);
      if (tile == tiles.end()) continue;
      entries_.emplace(at, paletteIndexForTile(tile->second));
      ++recorded;
    }
  }
  if (recorded > 0) ++generation_;
  return recorded;
}

int ExplorationMap::merge(const PositionMap& tiles) {
  int recorded = 0;
  for (const auto& [position, spriteId] : tiles) {
    if (entries_.count(position) > 0) continue;
    entries_.emplace(position, paletteIndexForSprite(spriteId));
    ++recorded;
  }
  if (recorded > 0) ++generation_;
  return recorded;
}

std::optional<int> ExplorationMap::indexAt(int x, int y, int floor) const {
  auto found = entries_.find(TilePosition(x, y, floor));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

bool ExplorationMap::record(const TilePosition& position, int index) {
  // emplace leaves an existing entry untouched and reports false, so the generation stays too.
  if (!entries_.emplace(position, index).second) return false;
  ++generation_;
  return true;
}

void ExplorationMap::clear() {
  entries_.clear();
  // Rises even when the map was already empty.
  ++generation_;
}

}  // namespace velmar
