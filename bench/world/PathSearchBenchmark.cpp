// searchPath on a 200 x 200 map, beside a plain breadth-first search over a
// flat grid of the same map: a serpentine route of over a thousand steps,
// and an unreachable goal that runs both into the 5000-tile bound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "../support/ThreadCpuTime.h"
#include "core/Directions.h"
#include "world/PathFinder.h"
#include "world/WalkabilityPathQuery.h"
#include "worldmap/AsciiMap.h"

namespace {

using velmar::PathFinder;
using velmar::TilePosition;

constexpr int kSize = 200;

struct Maze {
  Maze() : world(velmar::test::AsciiMapBuilder(velmar::test::AsciiMapBuilder::serpentine(kSize, kSize))
                     .origin(0, 0, 7)
                     .build()) {
    open.assign(static_cast<size_t>(kSize * kSize), 0);
    for (const auto& [position, tile] : world.tiles) {
      bool wall = tile.getTileIds().size() > 1;
      open[static_cast<size_t>(position.getY() * kSize + position.getX())] = wall ? 0 : 1;
    }
  }
  velmar::test::AsciiWorld world;
  velmar::test::MonsterTiles monsters;
  velmar::WalkabilityChecker walkability{world.tiles, world.flags};
  velmar::WalkabilityPathQuery query{walkability, monsters};
  PathFinder finder{query};
  std::vector<uint8_t> open;  // row-major, 1 = walkable
};

Maze& maze() {
  static Maze m;
  return m;
}

const TilePosition kStart(1, 1, 7);
// Six corridors down: well over a thousand steps along the serpentine.
const TilePosition kFarGoal(100, 13, 7);
// In the outer wall: never reached.
const TilePosition kUnreachable(100, kSize - 1, 7);

// The baseline: the same breadth-first order over a flat grid, the same
// dequeue bound; the route length, or -1.
int flatBfs(const std::vector<uint8_t>& open, TilePosition start, TilePosition goal) {
  static constexpr int dx[4] = {0, 1, 0, -1};
  static constexpr int dy[4] = {-1, 0, 1, 0};
  std::vector<int32_t> depth(open.size(), -1);
  std::vector<int32_t> queue;
  queue.reserve(open.size());
  int startIndex = start.getY() * kSize + start.getX();
  int goalIndex = goal.getY() * kSize + goal.getX();
  depth[static_cast<size_t>(startIndex)] = 0;
  queue.push_back(startIndex);
  size_t head = 0;
  int dequeued = 0;
  while (head < queue.size()) {
    if (++dequeued > PathFinder::kExpansionLimit) break;
    int at = queue[head++];
    if (at == goalIndex) break;
    int x = at % kSize, y = at / kSize;
    for (int d = 0; d < 4; ++d) {
      int nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
      int n = ny * kSize + nx;
      if (!open[static_cast<size_t>(n)] || depth[static_cast<size_t>(n)] >= 0) continue;
      depth[static_cast<size_t>(n)] = depth[static_cast<size_t>(at)] + 1;
      queue.push_back(n);
    }
  }
  return depth[static_cast<size_t>(goalIndex)];
}

int searchLength(const TilePosition& goal) {
  std::optional<velmar::Path> path = maze().finder.searchPath(kStart, goal, true, true, true);
  return path ? static_cast<int>(path->size()) : -1;
}

double threadSeconds() { return static_cast<double>(velmar::bench::threadCpuNanos()) * 1e-9; }

// CPU time of this thread, so a busy machine does not skew the ratio.
template <typename Run>
double secondsFor(Run run, int times) {
  const double begin = threadSeconds();
  for (int i = 0; i < times; ++i) benchmark::DoNotOptimize(run());
  return (threadSeconds() - begin) / times;
}

void searchPath(benchmark::State& state, const TilePosition& goal) {
  Maze& m = maze();
  int expected = flatBfs(m.open, kStart, goal);
  if (searchLength(goal) != expected) {
    state.SkipWithError("searchPath and the flat search disagree on the route length");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(m.finder.searchPath(kStart, goal, true, true, true));
  state.counters["route_steps"] = expected;
  // Both timed again side by side, so the ratio compares one run's figures.
  double search = secondsFor([&] { return searchLength(goal); }, 50);
  double flat = secondsFor([&] { return flatBfs(m.open, kStart, goal); }, 50);
  state.counters["ratio_to_flat_bfs"] = search / flat;
}

void flatSearch(benchmark::State& state, const TilePosition& goal) {
  Maze& m = maze();
  for (auto _ : state) benchmark::DoNotOptimize(flatBfs(m.open, kStart, goal));
  state.counters["route_steps"] = flatBfs(m.open, kStart, goal);
}

void BM_SearchPathSerpentine(benchmark::State& state) { searchPath(state, kFarGoal); }
void BM_FlatBfsSerpentine(benchmark::State& state) { flatSearch(state, kFarGoal); }
void BM_SearchPathUnreachable(benchmark::State& state) { searchPath(state, kUnreachable); }
void BM_FlatBfsUnreachable(benchmark::State& state) { flatSearch(state, kUnreachable); }

BENCHMARK(BM_SearchPathSerpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBfsSerpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPathUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBfsUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
