// 100 000 chat lines and 100 000 creature messages posted to the render
// thread at once, as the game screen posts them (each line coloured by its
// speaker against the creatures in view and stored in its channel; each
// creature message an appearance or a removal), then frames until the
// queue is empty. Reported: the longest frame and how many frames the
// flood took, beside an empty frame of the same loop and the whole flood
// run in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "framework/core/HeadlessApplication.h"
#include "hud/chat/ChatHistory.h"
#include "hud/chat/ChatText.h"
#include "world/WorldState.h"

namespace {

constexpr int kChatLines = 100'000;
constexpr int kCreatureMessages = 100'000;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class FloodScene {
 public:
  // viewCreatures stay in view all along, each named nameBytes long.
  FloodScene(int viewCreatures, size_t nameBytes) {
    for (int id = 0; id < viewCreatures; ++id) {
      std::string name = "Npc" + std::to_string(id);
      name.resize(std::max(name.size(), nameBytes), 'n');
      appear(id, name);
    }
  }

  void postFlood() {
    for (int i = 0; i < std::max(kChatLines, kCreatureMessages); ++i) {
      if (i < kChatLines) {
        // Every fourth speaker is a creature of the flood, the rest strangers.
        std::string line = (i % 4 == 0 ? "Sheep" + std::to_string(i % 200) : "Stranger" + std::to_string(i)) +
                           ": [Global] line " + std::to_string(i);
        app_.postRunnable([this, line = std::move(line)] {
          history_.add(ChatChannel::GLOBAL, ChatText::colorSpeaker(line, "Tester", world_.creatures()));
        });
      }
      if (i < kCreatureMessages) {
        const int id = 200 + (i / 2) % 56;  // ids beside the ones in view
        if (i % 2 == 0) {
          app_.postRunnable([this, id, i] { appear(id, "Sheep" + std::to_string(i % 200)); });
        } else {
          app_.postRunnable([this, id] { world_.removeCreature(id); });
        }
      }
    }
  }

  // Frames until the queue is empty: the longest one and how many.
  std::pair<double, int> runFrames() {
    double longest = 0;
    int frames = 0;
    while (app_.tasks().pending() > 0) {
      const Clock::time_point start = Clock::now();
      app_.frame();
      longest = std::max(longest, millisSince(start));
      ++frames;
    }
    return {longest, frames};
  }

  void emptyFrame() { app_.frame(); }
  // Every task at once, as a frame without a budget ran them.
  void drainAll() { app_.tasks().drain(); }

 private:
  using ChatChannel = velmar::ChatChannel;
  using ChatText = velmar::ChatText;

  void appear(int id, const std::string& name) {
    world_.addCreature(id, velmar::TilePosition(100, 100, 7), 2, name, 3, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                       64);
  }

  fw::NullApplicationListener listener_;
  fw::HeadlessApplication app_{listener_};
  velmar::WorldState world_;
  velmar::ChatHistory history_;
};

void reportFlood(benchmark::State& state, int viewCreatures, size_t nameBytes) {
  double longest = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FloodScene scene(viewCreatures, nameBytes);
    scene.postFlood();
    state.ResumeTiming();
    std::tie(longest, frames) = scene.runFrames();
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames"] = frames;
}

// 256 creatures in view with plain names.
void BM_FloodWith256Creatures(benchmark::State& state) { reportFlood(state, 256, 0); }
BENCHMARK(BM_FloodWith256Creatures)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 20 creatures in view named 64 KiB each.
void BM_FloodWith20LongNamedCreatures(benchmark::State& state) { reportFlood(state, 20, 64 * 1024); }
BENCHMARK(BM_FloodWith20LongNamedCreatures)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// For comparison: the whole flood in a single frame.
void BM_FloodInOneUnbudgetedFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FloodScene scene(256, 0);
    scene.postFlood();
    state.ResumeTiming();
    scene.drainAll();
  }
}
BENCHMARK(BM_FloodInOneUnbudgetedFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The baseline: one frame of the same loop with nothing posted.
void BM_EmptyFrame(benchmark::State& state) {
  FloodScene scene(256, 0);
  for (auto _ : state) scene.emptyFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
