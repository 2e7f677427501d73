// A full 29 x 21 map window handed from the reader to the render thread and
// applied to the world state (the slot, clearing, the teleport test, the
// tile map fill and the prune check), beside copying a tile map of the same
// cells alone. Then the apply after a flood of strips (a walk of so many
// steps offered before the render thread takes them): its time and the
// cells the slot held, beside the full window's apply.
#include <benchmark/benchmark.h>

#include "core/ViewWindow.h"
#include "net/map/MapWindow.h"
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

// The column entering the view after the player stepped right onto (x, 100).
MapWindow stripAt(int x) {
  MapWindow strip(TilePosition(x + kWidth / 2, 90, 7), 1, kHeight);
  for (int row = 0; row < kHeight; ++row) strip.append(kWidth - 1, row).addTileId(256 + (x + row) % 200);
  return strip;
}

void BM_ApplyAfterStripFlood(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  velmar::WorldState world;
  velmar::WorldMapUpdater updater(world);
  velmar::MapWindowSlot slot;
  auto viewAt = [](int x) { return velmar::ViewWindow(TilePosition(x, 100, 7), kWidth, kHeight); };
  size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    slot.offer(fullWindow(), viewAt(100));
    updater.apply(slot.take(), viewAt(100));
    for (int x = 101; x <= 100 + steps; ++x) slot.offer(stripAt(x), viewAt(x));
    velmar::PendingMapWindow pending = slot.take();
    held = pending.cells().size();
    state.ResumeTiming();
    auto applied = updater.apply(std::move(pending), viewAt(100 + steps));
    benchmark::DoNotOptimize(applied);
  }
  state.counters["held_cells"] = static_cast<double>(held);
}
// Each round offers the whole walk untimed: a few rounds suffice, and the
// longest walk gets fewest (a sanitizer build's smoke run pays for each).
BENCHMARK(BM_ApplyAfterStripFlood)->Arg(10)->Arg(1000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyAfterStripFlood)->Arg(100'000)->Iterations(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
