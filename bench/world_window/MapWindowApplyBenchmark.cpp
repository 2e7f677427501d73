// A full 29 x 21 map window handed from the reader to the render thread and
// applied to the world state (the slot, clearing, the teleport test, the
// tile map fill and the prune check), beside copying a tile map of the same
// cells alone.
#include <benchmark/benchmark.h>

#include "core/ViewWindow.h"
#include "net/MapWindow.h"
#include "world/MapWindowSlot.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"

namespace {

using velmar::MapWindow;
using velmar::TilePosition;

constexpr int kWidth = 29;
constexpr int kHeight = 21;

MapWindow fullWindow() {
  MapWindow window(TilePosition(86, 90, 7), kWidth, kHeight);
  for (int row = 0; row < kHeight; ++row) {
    for (int col = 0; col < kWidth; ++col) {
      velmar::MapTile& tile = window.append(col, row);
      tile.addTileId(256 + (col * 7 + row) % 200);
      if ((col + row) % 3 == 0) tile.addTileId(1024 + col);
    }
  }
  return window;
}

void BM_FullWindowHandOverAndApply(benchmark::State& state) {
  const MapWindow decoded = fullWindow();
  const velmar::ViewWindow view(TilePosition(100, 100, 7), kWidth, kHeight);
  velmar::WorldState world;
  velmar::WorldMapUpdater updater(world);
  velmar::MapWindowSlot slot;
  for (auto _ : state) {
    MapWindow copy = decoded;  // what the decoder hands over
    slot.offer(std::move(copy), view);
    auto applied = updater.apply(slot.take(), view);
    benchmark::DoNotOptimize(applied);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FullWindowHandOverAndApply);

void BM_CopyTileMapAlone(benchmark::State& state) {
  velmar::WorldState world;
  velmar::WorldMapUpdater updater(world);
  velmar::MapWindowSlot slot;
  const velmar::ViewWindow view(TilePosition(100, 100, 7), kWidth, kHeight);
  slot.offer(fullWindow(), view);
  updater.apply(slot.take(), view);
  const velmar::WorldTileMap& tiles = world.tileMap();
  for (auto _ : state) {
    velmar::WorldTileMap copy = tiles;
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CopyTileMapAlone);

}  // namespace

BENCHMARK_MAIN();
