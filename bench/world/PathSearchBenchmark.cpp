// searchPath on a 200 x 200 map, beside a plain breadth-first search over a
// flat grid of the same map: a serpentine route of over a thousand steps,
// and an unreachable goal that runs both into the 5000-tile bound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "../support/ThreadCpuTime.h"
#include "core/Directions.h"
#include "world/PathFinder.h"
#include "world/WalkabilityPathQuery.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace {

using velmar::PathFinder;
using velmar::TilePosition;

constexpr int kSize = 200;

// The baseline: a plain breadth-first search over a flat grid of the same
// walkability, with the same neighbour order and the same dequeue bound,
// that like searchPath hands back the route (walked back along the
// predecessors); its length, or -1. It keeps its scratch from search to
// search (a generation stamp marks the current search's cells), as the
// finder does, so neither side pays for clearing or allocating a grid.
class FlatBfs {
 public:
  explicit FlatBfs(const std::vector<uint8_t>& open) : open_(open) {}

  int operator()(TilePosition start, TilePosition goal) {
    static constexpr int dx[4] = {0, 1, 0, -1};
    static constexpr int dy[4] = {-1, 0, 1, 0};
    if (stamp_.size() != open_.size()) {
      stamp_.assign(open_.size(), 0);
      from_.assign(open_.size(), 0);
      queue_.reserve(open_.size());
    }
    const uint32_t generation = ++generation_;
    queue_.clear();
    int startIndex = start.getY() * kSize + start.getX();
    int goalIndex = goal.getY() * kSize + goal.getX();
    stamp_[static_cast<size_t>(startIndex)] = generation;
    from_[static_cast<size_t>(startIndex)] = -1;
    queue_.push_back(startIndex);
    size_t head = 0;
    int dequeued = 0;
    while (head < queue_.size()) {
      if (++dequeued > PathFinder::kExpansionLimit) break;
      int at = queue_[head++];
      if (at == goalIndex) break;
      int x = at % kSize, y = at / kSize;
      for (int d = 0; d < 4; ++d) {
        int nx = x + dx[d], ny = y + dy[d];
        if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
        size_t n = static_cast<size_t>(ny * kSize + nx);
        if (!open_[n] || stamp_[n] == generation) continue;
        stamp_[n] = generation;
        from_[n] = at;
        queue_.push_back(static_cast<int32_t>(n));
      }
    }
    if (stamp_[static_cast<size_t>(goalIndex)] != generation) return -1;
    std::vector<int8_t> route;
    for (int at = goalIndex; from_[static_cast<size_t>(at)] >= 0; at = from_[static_cast<size_t>(at)]) {
      int step = at - from_[static_cast<size_t>(at)];
      route.push_back(step == -kSize ? velmar::Directions::UP
                      : step == 1    ? velmar::Directions::RIGHT
                      : step == kSize ? velmar::Directions::DOWN
                                      : velmar::Directions::LEFT);
    }
    std::reverse(route.begin(), route.end());
    benchmark::DoNotOptimize(route.data());
    return static_cast<int>(route.size());
  }

 private:
  const std::vector<uint8_t>& open_;
  std::vector<uint32_t> stamp_;
  std::vector<int32_t> from_;
  std::vector<int32_t> queue_;
  uint32_t generation_ = 0;
};

struct Maze {
  Maze() : world(velmar::test::AsciiMapBuilder(velmar::test::AsciiMapBuilder::serpentine(kSize, kSize))
                     .origin(0, 0, 7)
                     .build()) {
    open.assign(static_cast<size_t>(kSize * kSize), 0);
    for (const auto& [position, tile] : world.tiles) {
      bool wall = tile.getTileIds().size() > 1;
      open[static_cast<size_t>(position.getY() * kSize + position.getX())] = wall ? 0 : 1;
    }
    world.fill(state);
  }
  velmar::test::AsciiWorld world;
  // The map in a world state, as the game screen holds it.
  velmar::WorldState state;
  velmar::test::MonsterTiles monsters;
  velmar::WalkabilityChecker walkability{state, world.flags};
  velmar::WalkabilityPathQuery query{walkability, monsters};
  PathFinder finder{query};
  std::vector<uint8_t> open;  // row-major, 1 = walkable
  FlatBfs flat{open};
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
  int expected = m.flat(kStart, goal);
  if (searchLength(goal) != expected) {
    state.SkipWithError("searchPath and the flat search disagree on the route length");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(m.finder.searchPath(kStart, goal, true, true, true));
  state.counters["route_steps"] = expected;
  // Both timed again side by side, so the ratio compares one run's figures.
  double search = secondsFor([&] { return searchLength(goal); }, 50);
  double flat = secondsFor([&] { return m.flat(kStart, goal); }, 50);
  state.counters["ratio_to_flat_bfs"] = search / flat;
}

void flatSearch(benchmark::State& state, const TilePosition& goal) {
  Maze& m = maze();
  for (auto _ : state) benchmark::DoNotOptimize(m.flat(kStart, goal));
  state.counters["route_steps"] = m.flat(kStart, goal);
}

// Each search right after the map was handed out for change: the step grid
// of all 40 000 tiles is built again first (the game's map holds a view
// window and its margin, a few thousand tiles at most).
void BM_SearchPathSerpentineAfterAMapChange(benchmark::State& state) {
  Maze& m = maze();
  for (auto _ : state) {
    benchmark::DoNotOptimize(&m.state.tileMap());
    benchmark::DoNotOptimize(m.finder.searchPath(kStart, kFarGoal, true, true, true));
  }
}

void BM_SearchPathSerpentine(benchmark::State& state) { searchPath(state, kFarGoal); }
void BM_FlatBfsSerpentine(benchmark::State& state) { flatSearch(state, kFarGoal); }
void BM_SearchPathUnreachable(benchmark::State& state) { searchPath(state, kUnreachable); }
void BM_FlatBfsUnreachable(benchmark::State& state) { flatSearch(state, kUnreachable); }

BENCHMARK(BM_SearchPathSerpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBfsSerpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPathSerpentineAfterAMapChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPathUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBfsUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
