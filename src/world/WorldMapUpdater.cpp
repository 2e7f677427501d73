/*
 * Writes streamed or cached cells into the world's tile map and cuts away what lies too far from
 * the player. apply takes a merged window in a fixed order: the full window, the loose cells, then
 * the prune. storeCell writes a single cell to both the map and the cache, and the two loading
 * methods read such cells back through loadCellFromCache. Without a cache, storeCell still updates
 * the map and the loading methods add nothing.
 */
#include "world/WorldMapUpdater.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "assets/Assets.h"
#include "assets/LocalMapCache.h"
#include "core/ViewWindow.h"
#include "world/AreaAroundView.h"
#include "world/WorldState.h"

namespace velmar {

static_assert(PendingMapWindow::kKeepMargin >= WorldMapUpdater::kPruneMargin,
              "the pending fold must keep every cell the prune keeps");

WorldMapUpdater::Applied WorldMapUpdater::apply(PendingMapWindow window, const ViewWindow& view) {
  Applied result;
  // Leaves before the non-const tileMap() call, which moves the map's revision on and would make
  // the step grid be rebuilt for nothing.
  if (window.empty()) return result;
  result.changed = true;
  WorldTileMap& tiles = world_.tileMap();
  if (const std::optional<MapWindow>& full = window.full()) {
    tiles.clear();
    world_.groundItems().clear();
    world_.groundItemTiers().clear();
    result.teleported = isJump(*full, view);
    put(*full);
  }
  // The cells are moved out of the window, so this has to come after the last use of its contents.
  for (auto& [position, tile] : window.releaseCells()) tiles.insert_or_assign(position, std::move(tile));
  if (window.trimmed()) {
    prune(view);
  } else {
    pruneIfLarge(view);
  }
  return result;
}

void WorldMapUpdater::put(const MapWindow& window) {
  WorldTileMap& tiles = world_.tileMap();
  const std::vector<MapTile>& cells = window.tiles();
  for (size_t i = 0; i < cells.size(); ++i) {
    tiles.insert_or_assign(window.positionAt(i), PendingMapWindow::placedTile(window, i));
  }
}

bool WorldMapUpdater::isJump(const MapWindow& window, const ViewWindow& view) const {
  if (window.empty()) return false;
  // Safe from underflow in size() - 1 only because empty windows have already returned.
  const TilePosition first = window.positionAt(0);
  const TilePosition last = window.positionAt(window.size() - 1);
  // Tiles are stored row by row from the origin.
  int minX = first.getX(), minY = first.getY(), maxY = last.getY();
  // With at least one whole row the right edge follows from the width: from x 100 and width 18 it
  // is 117. With less than a row, the last tile is itself the rightmost.
  int maxX = window.size() >= static_cast<size_t>(window.width()) ? first.getX() + window.width() - 1 : last.getX();
  int floor = last.getFloor();
  // In 64 bits: coordinates far apart must not wrap into a small distance.
  int64_t centreX = (static_cast<int64_t>(minX) + maxX) / 2;
  int64_t centreY = (static_cast<int64_t>(minY) + maxY) / 2;
  const TilePosition& player = view.player();
  // The two axes are added: a window over x 100 to 117 and y 200 to 213 has its centre at 108,
  // 206, so a player at 111, 208 is 3 + 2 = 5 away, which exceeds 4 and counts as a jump.
  int64_t distance = std::llabs(centreX - player.getX()) + std::llabs(centreY - player.getY());
  return distance > kTeleportDistance || floor != player.getFloor();
}

void WorldMapUpdater::pruneIfLarge(const ViewWindow& view) {
  // Each side is raised to at least 1 before the cast, as a negative size would turn into a huge
  // limit. For a view of 18 by 14 this gives 252, and pruning starts above 378 tiles.
  const size_t t = static_cast<size_t>(std::max(1, view.width())) * static_cast<size_t>(std::max(1, view.height()));
  // Read through the const view: only a change moves the map's revision on.
  if (std::as_const(world_).tileMap().size() > t + t / 2) prune(view);
}

void WorldMapUpdater::prune(const ViewWindow& view) {
  const AreaAroundView kept(view, kPruneMargin);
  auto outside = [&](const auto& entry) { return !kept.contains(entry.first); };
  std::erase_if(world_.tileMap(), outside);
  std::erase_if(world_.groundItems(), outside);
  std::erase_if(world_.groundItemTiers(), outside);
}

void WorldMapUpdater::storeCell(int x, int y, int floor, const std::vector<int>& ids) {
  if (std::shared_ptr<LocalMapCache> cache = Assets::getClientMapCache()) {
    std::vector<int16_t> narrowed(ids.size());
    // Ids above 32767 turn negative in the cache's 16 bits, 40000 becoming -25536; the tile map
    // below gets the full id.
    std::transform(ids.begin(), ids.end(), narrowed.begin(), [](int id) { return static_cast<int16_t>(id); });
    // An empty list is passed on too, before the early return below, so the cache hears of removed
    // cells as well.
    cache->put(x, y, floor, std::move(narrowed));
  }
  TilePosition position(x, y, floor);
  if (ids.empty()) {
    world_.tileMap().erase(position);
    return;
  }
  MapTile tile(x, y, floor);
  for (int id : ids) tile.addTileId(id);
  world_.tileMap().insert_or_assign(position, std::move(tile));
}

void WorldMapUpdater::loadCellFromCache(int x, int y, int floor) {
  std::shared_ptr<LocalMapCache> cache = Assets::getClientMapCache();
  if (!cache) return;
  TilePosition position(x, y, floor);
  const std::vector<int16_t>* ids = cache->get(x, y, floor);
  // A cell the cache lacks and one it holds as empty end the same way: absent from the tile map.
  if (ids == nullptr || ids->empty()) {
    world_.tileMap().erase(position);
    return;
  }
  MapTile tile(x, y, floor);
  for (int16_t id : *ids) tile.addShortTileId(id);
  world_.tileMap().insert_or_assign(position, std::move(tile));
}

void WorldMapUpdater::reloadAround(int x, int y, int floor, const ViewWindow& view) {
  // Clearing comes before the cache check, so without a cache the map is left empty. Ground items
  // are not touched.
  world_.tileMap().clear();
  if (!Assets::getClientMapCache()) return;
  // Half the view plus 3 on either side: a view 18 wide gives 12, so 25 columns are loaded.
  const int rx = view.width() / 2 + 3, ry = view.height() / 2 + 3;
  for (int cx = x - rx; cx <= x + rx; ++cx) {
    for (int cy = y - ry; cy <= y + ry; ++cy) loadCellFromCache(cx, cy, floor);
  }
}

void WorldMapUpdater::fillMissingAround(int x, int y, int floor, const ViewWindow& view) {
  if (!Assets::getClientMapCache()) return;
  const int rx = view.width() / 2 + 4, ry = view.height() / 2 + 4;
  for (int cx = x - rx; cx <= x + rx; ++cx) {
    for (int cy = y - ry; cy <= y + ry; ++cy) {
      // Cells already present are kept, even if the cache differs. Counting through the const view
      // leaves the revision alone when nothing is missing.
      if (std::as_const(world_).tileMap().count(TilePosition(cx, cy, floor)) == 0) loadCellFromCache(cx, cy, floor);
    }
  }
}

}  // namespace velmar
