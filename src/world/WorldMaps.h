#pragma once

#include <unordered_map>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"
#include "world/TileEffectInstance.h"

namespace velmar {

// The per-cell maps of the world state and the creature timing maps, by key.
using WorldTileMap = std::unordered_map<TilePosition, MapTile, TilePositionHash>;
using CellValueMap = std::unordered_map<TilePosition, int, TilePositionHash>;
using TileEffectMap = std::unordered_map<TilePosition, std::vector<TileEffectInstance>, TilePositionHash>;
using CreatureTimeMap = std::unordered_map<int, int64_t>;
using CreatureCellMap = std::unordered_map<int, TilePosition>;

}  // namespace velmar
