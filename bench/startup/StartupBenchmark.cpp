// Start-up time: from process start to the first rendered frame of the real
// program, and the in-process start-up (ClientGame.create with the
// generated internal files, then one frame). Each has a baseline measured in
// the same run: the program starting and leaving at once (--help), and a
// start-up that loads no assets. Five repetitions each; the median is the
// figure to read.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

pid_t spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program writes its screenshot right after the first frame is drawn;
// the time until the file appears is the time to the first frame.
void BM_ProgramStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    velmar::test::TempDir data("velmar-bench-data");
    std::string shot = (data.path() / "first.png").string();
    auto start = Clock::now();
    pid_t pid = spawn({VELMAR_PROGRAM, "--frames", "1", "--hidden", "--screenshot", shot, "--data-dir",
                       data.path().string()});
    if (pid < 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    while (!std::filesystem::exists(shot)) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    auto firstFrame = Clock::now();
    if (!std::filesystem::exists(shot)) {
      state.SkipWithError("the program ended without a frame");
      break;
    }
    waitFor(pid);
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
  }
}
BENCHMARK(BM_ProgramStartToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_Baseline_ProgramStartAndExit(benchmark::State& state) {
  for (auto _ : state) {
    auto start = Clock::now();
    pid_t pid = spawn({VELMAR_PROGRAM, "--help"});
    if (pid < 0 || waitFor(pid) != 0) {
      state.SkipWithError("cannot run the program");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_Baseline_ProgramStartAndExit)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
