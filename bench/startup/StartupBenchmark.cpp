// Start-up time: from process start to the first frame on screen of the
// real program, beside a bare SDL + GL ES program that opens a window of
// the same size and swaps once (bare_first_frame), and beside one that also
// compiles one shader and draws one textured quad first (bare_textured_quad:
// the first uses of the GL driver that any drawn frame pays once); all are
// timed to their first buffer swap by the preloaded swap counter, and the
// counter "libraries" is the number of shared libraries each had loaded by
// then.
// Run under a display (xvfb-run -a -s "-screen 0 1280x800x24"). Then the
// in-process start-up (ClientGame.create with the generated internal
// files, then one frame) beside a start-up that loads no assets. Five
// repetitions each, all interleaved in a shuffled order (pass
// --benchmark_enable_random_interleaving=false for the plain order); the
// median is the figure to read.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "assets/Assets.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "framework/core/Screen.h"
#include "framework/desktop/SdlApplication.h"
#include "framework/graphics/GlContext.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program with the swap counter preloaded, marking its first
// swap in `marker`.
pid_t spawnMarked(const std::vector<std::string>& arguments, const std::filesystem::path& marker) {
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string v = *e;
    if (v.rfind("LD_PRELOAD=", 0) != 0 && v.rfind("VELMAR_FIRST_SWAP_FILE=", 0) != 0) variables.push_back(v);
  }
#ifdef VELMAR_PRELOAD_FIRST
  variables.push_back(std::string("LD_PRELOAD=") + VELMAR_PRELOAD_FIRST + ":" + VELMAR_SWAP_COUNTER);
#else
  variables.push_back(std::string("LD_PRELOAD=") + VELMAR_SWAP_COUNTER);
#endif
  variables.push_back("VELMAR_FIRST_SWAP_FILE=" + marker.string());
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// One start per iteration: the time until the first swap's marker appears,
// and the libraries loaded by then. folder/"run" is emptied before each.
void timeToFirstSwap(benchmark::State& state, const std::vector<std::string>& arguments,
                     const std::filesystem::path& folder) {
  double libraries = 0;
  for (auto _ : state) {
    const std::filesystem::path marker = folder / "first-swap";
    std::filesystem::remove(marker);
    std::filesystem::remove_all(folder / "run");
    auto start = Clock::now();
    pid_t pid = spawnMarked(arguments, marker);
    if (pid < 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    bool ended = false;
    while (!std::filesystem::exists(marker)) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    auto firstFrame = Clock::now();
    if (!ended) waitpid(pid, nullptr, 0);
    if (!std::filesystem::exists(marker)) {
      state.SkipWithError("the program ended without a frame (no display?)");
      break;
    }
    std::ifstream(marker) >> libraries;
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
  }
  state.counters["libraries"] = libraries;
}

void BM_ProgramStartToFirstFrame(benchmark::State& state) {
  velmar::test::TempDir data("velmar-bench-data");
  // A fresh data folder each time, as on a first start.
  const std::filesystem::path fresh = data.path() / "run";
  timeToFirstSwap(state, {VELMAR_PROGRAM, "--frames", "1", "--data-dir", fresh.string()}, data.path());
}
BENCHMARK(BM_ProgramStartToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The client's window opens at the desktop loop's default size.
void BM_Baseline_BareSdlGlesFirstFrame(benchmark::State& state) {
  velmar::test::TempDir folder("velmar-bench-bare");
  const fw::SdlConfig defaults;
  timeToFirstSwap(state, {VELMAR_BARE_PROGRAM, std::to_string(defaults.width), std::to_string(defaults.height)},
                  folder.path());
}
BENCHMARK(BM_Baseline_BareSdlGlesFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

void BM_Baseline_BareSdlGlesTexturedQuadFirstFrame(benchmark::State& state) {
  velmar::test::TempDir folder("velmar-bench-bare-quad");
  const fw::SdlConfig defaults;
  timeToFirstSwap(state,
                  {VELMAR_BARE_QUAD_PROGRAM, std::to_string(defaults.width), std::to_string(defaults.height)},
                  folder.path());
}
BENCHMARK(BM_Baseline_BareSdlGlesTexturedQuadFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

class ClearScreen : public fw::ScreenAdapter {
 public:
  void render(float) override { fw::GlContext::clear(0, 0, 0, 1); }
};

// ClientGame.create and one frame in a hidden window: with the generated
// assets (GL limits, 126 textures, fonts, texts, sounds, dictionary) or
// with no asset steps at all.
void startUp(benchmark::State& state, bool withAssets) {
  for (auto _ : state) {
    velmar::test::TempDir local("velmar-bench-local");
    velmar::ClientGame::StartupSteps steps;
    if (withAssets) {
      steps.logGlLimits = [] { velmar::Assets::logGlLimits(); };
      steps.prepareUiAssets = [] { velmar::Assets::startUiTextureReading(); };
      steps.loadUiAssets = [](velmar::ClientSettings& settings) {
        velmar::Assets::queueUiTextures(settings);
        velmar::Assets::completeLoad(settings);
      };
      steps.disposeAssets = [] { velmar::Assets::disposeAll(); };
    }
    steps.makeFirstScreen = [](velmar::ClientGame&) { return std::make_shared<ClearScreen>(); };
    velmar::ClientGame game(steps, velmar::ClientConfig::defaults());
    fw::SdlConfig config;
    config.visible = false;
    config.internalRoot = VELMAR_ASSETS_DIR;
    config.localRoot = local.path();
    config.maxFrames = 1;
    Clock::time_point start;
    Clock::time_point firstFrame;
    config.afterFrame = [&](int) { firstFrame = Clock::now(); };
    start = Clock::now();
    fw::SdlApplication app(game, config);
    if (app.run() != 0) {
      state.SkipWithError("the start-up failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
  }
}

void BM_StartUpWithGeneratedAssetsToFirstFrame(benchmark::State& state) { startUp(state, true); }
BENCHMARK(BM_StartUpWithGeneratedAssetsToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

void BM_Baseline_StartUpWithoutAssetsToFirstFrame(benchmark::State& state) { startUp(state, false); }
BENCHMARK(BM_Baseline_StartUpWithoutAssetsToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless runs (CI) draw offscreen; a real display is used when asked for.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The repetitions of the program and of its baseline run interleaved in
  // a shuffled order, so both sides see the same load of the machine.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool ordered = false;
  for (int i = 1; i < argc; ++i) {
    ordered = ordered || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  }
  if (!ordered) arguments.insert(arguments.begin() + 1, interleave.data());
  argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
