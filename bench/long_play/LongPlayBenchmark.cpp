// Half an hour in the meadow of the local world: the real game screen with
// the real desktop HUD, signed in as the demo character over loopback to
// the local world running in this process, drawn on Mesa's software GL in a
// 1440 x 900 window. The player walks round the south-east meadow, looks at
// the grass, says a line now and then and writes to the pedlar; the sheep
// pace with the player's steps and the world answers looks and chat.
//
// The game clock is a manual one: each frame moves it by its own length, so
// the half hour takes a few wall-clock minutes. The first and the last five
// minutes run at 10 frames a game second and are measured; the minutes
// between run at 2. A frame's work time is the render thread's CPU time for
// the frame and a glFinish, with Mesa drawing on that thread
// (LP_NUM_THREADS=0), so other load on the machine counts little.
//
// Printed: the mean frame work time of the first five minutes (the
// baseline) and of the last five, their ratio, the resident memory at the
// start, after the first five minutes and at the end, and the stage's
// actors and the last frame's sprites after the first five minutes and at
// the end. With `--benchmark_min_time` under a second (the smoke run of
// scripts/test) it plays half a minute instead of half an hour.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/ThreadCpuTime.h"
#include "LocalTradePartner.h"
#include "LocalWorld.h"
#include "TempDir.h"
#include "TestApplication.h"
#include "app/WorldDrawingHooks.h"
#include "assets/Assets.h"
#include "assets/PackFileResolver.h"
#include "assets/TileDictionary.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/core/Clock.h"
#include "framework/core/Game.h"
#include "framework/core/Log.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "framework/scene/TextField.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreen.h"
#include "game/Movement.h"
#include "gl/GlTestContext.h"
#include "hud/chat/ChatPanel.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/HudHost.h"
#include "net/dispatch/ClientDispatchEnvironment.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/game/ClientSettingsGameView.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/windows/ClientUiPort.h"
#include "render/SpellEffects.h"
#include "world/WorldState.h"

namespace {

namespace fs = std::filesystem;
using velmar::TilePosition;
using Clock = std::chrono::steady_clock;

constexpr int kWindowW = 1440, kWindowH = 900;  // the desktop view of 29 x 21 tiles
constexpr int kFramesPerSecond = 10;             // game-clock frames a simulated second
constexpr int kSparseFramesPerSecond = 2;

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The client around the game screen: it shows the screen the connection
// asks for.
class PlayGame : public fw::Game, public velmar::GameLeaveHost, public velmar::GameClientHost {
 public:
  PlayGame(velmar::ClientSettings& settings, const velmar::GameScreenOptions& options)
      : settings_(settings), options_(options) {}
  void create() override {}
  void showGameScreen(velmar::GameClient& client) override {
    screen = velmar::GameScreen::create(*this, client, settings_, options_);
    setScreen(screen);
  }
  void showMainMenu() override { setScreen(nullptr); }
  bool reportOnConnectingScreen(const std::string&) override { return false; }

  std::shared_ptr<velmar::GameScreen> screen;

 private:
  velmar::ClientSettings& settings_;
  const velmar::GameScreenOptions& options_;
};

class NoWindows : public velmar::ClientUiPort {
 public:
  explicit NoWindows(PlayGame& game) : game_(game) {}
  velmar::GameScreenPort* currentGameScreen() override { return game_.screen.get(); }
  bool showNoticeOnCurrentScreen(const std::string&) override { return false; }
  bool showNameProposals(const std::vector<std::string>&) override { return false; }
  void playMusic(int) override {}
  void playSound(int) override {}
  void playEventStream(const std::string&) override {}

 private:
  PlayGame& game_;
};

class Host : public velmar::HudHost {
 public:
  void showMainMenu() override {}
  void resizeCurrentScreen() override {}
};

struct Sample {
  double rssMb = 0;
  int actors = 0;
  int sprites = 0;
};

struct Figures30 {
  double firstFrameMs = 0, lastFrameMs = 0;
  Sample start, afterFirst, end;
};

class LongPlay {
 public:
  LongPlay() {
    fw::Log::setSink(std::make_shared<QuietSink>());
    gl = std::make_unique<velmar::test::GlTestContext>(kWindowW, kWindowH);
    options.batch = std::make_shared<fw::SpriteBatch>(fw::SpriteBatch::kMaxSprites);
    settings.setPlayerPosition(100, 100, 7);
    settings.setCharacterName("Demo");
    settings.setPassword(velmar::ClientUtils::scramble(velmar::localworld::AccountBook::kDemoPassword));
    settings.setShowFps(true);
    // The client holds the packs the local world serves, as after a first login.
    const fs::path data = app.localRoot() / "VELMAR";
    fs::create_directories(data);
    for (const auto& pack : fs::directory_iterator(worldFolder.path() / "packs")) {
      if (pack.is_directory()) fs::copy(pack.path(), data / pack.path().filename(), fs::copy_options::recursive);
    }
    fs::copy(VELMAR_BENCH_UI_ASSETS, app.internalRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    velmar::Assets::resetForTesting();
    velmar::WorldDrawingHooks::install(settings);
    velmar::PackFileResolver::clearIndexes();
    velmar::Assets::markForReload({velmar::AssetKind::GRAPHICS});
    velmar::Assets::reloadAssets({velmar::AssetKind::GRAPHICS}, settings);
    velmar::Assets::queueUiTextures(settings);
    velmar::Assets::completeLoad(settings);
    velmar::SpellEffects::resetForTesting();

    velmar::NetConfig config;
    config.secrets = velmar::localworld::LocalWorld::secrets();
    client = std::make_unique<velmar::GameClient>(gameView, game, nullptr, config);
    client->dispatcher().setEnvironment(&environment);
    client->dispatcher().setUi(&ui);
  }
  ~LongPlay() {
    game.setScreen(nullptr);
    game.screen.reset();
    game.dispose();
    client.reset();
    world.stop();
    velmar::SpellEffects::resetForTesting();
    velmar::PackFileResolver::clearIndexes();
  }

  bool enter() {
    client->connect("127.0.0.1", world.gamePort());
    if (!waitFor([&] { return game.screen != nullptr; })) return false;
    screen = game.screen.get();
    return waitFor([&] { return !screen->world().tileMap().empty() && screen->world().creatures().size() >= 2; });
  }

  // Plays that long: the figures of the first and the last sixth.
  Figures30 play(int seconds) {
    const int window = seconds / 6;  // five of thirty minutes
    Figures30 out;
    double firstSum = 0, lastSum = 0;
    int firstFrames = 0, lastFrames = 0;
    out.start = sample();
    for (int second = 0; second < seconds; ++second) {
      if (second == window) out.afterFirst = sample();
      events(second);
      // The minutes between the measured ones run at fewer frames a second.
      const bool first = second < window, last = second >= seconds - window;
      const int frames = first || last ? kFramesPerSecond : kSparseFramesPerSecond;
      for (int f = 0; f < frames; ++f) {
        clock.advanceMillis(1000 / frames);
        options.batch->resetStats();
        const int64_t start = velmar::bench::threadCpuNanos();
        app.frame(1.0f / static_cast<float>(frames));
        glFinish();
        const double ms = static_cast<double>(velmar::bench::threadCpuNanos() - start) / 1e6;
        if (first) {
          firstSum += ms;
          ++firstFrames;
        } else if (last) {
          lastSum += ms;
          ++lastFrames;
        }
      }
    }
    out.end = sample();
    out.firstFrameMs = firstSum / std::max(1, firstFrames);
    out.lastFrameMs = lastSum / std::max(1, lastFrames);
    return out;
  }

 private:
  // What may grow: memory, the stage's actors, the last frame's sprites.
  Sample sample() const {
    return Sample{residentMegabytes(), countActors(screen->getStage().getRoot()), options.batch->getStats().sprites};
  }
  static int countActors(fw::Actor* actor) {
    int n = 1;
    if (auto* group = dynamic_cast<fw::Group*>(actor)) {
      for (const auto& child : group->getChildren()) n += countActors(child.get());
    }
    return n;
  }

  // What the player does in one simulated second: walks round the
  // south-east meadow (away from the signpost, the tailor's mark and the
  // huts, whose windows would cover the view), looks at the grass, chats
  // and writes to the pedlar.
  void events(int second) {
    static constexpr int kStops[][2] = {{103, 103}, {108, 103}, {108, 107}, {103, 107}};
    if (second % 6 == 0) {
      const auto& stop = kStops[(second / 6) % 4];
      screen->movement().walkToChosenTile(TilePosition(stop[0], stop[1], 7));
    }
    if (second % 9 == 4) screen->movement().lookAt(TilePosition(settings.getPlayerX(), settings.getPlayerY() + 1, 7));
    if (second % 11 == 0) say("line " + std::to_string(second));
    if (second % 30 == 15) client->sendChannelMessage(velmar::localworld::LocalTradePartner::kName, "hello");
  }

  void say(const std::string& text) {
    auto* gameUi = dynamic_cast<velmar::GameUI*>(screen->hud());
    if (gameUi == nullptr || gameUi->chatPanel() == nullptr) return;
    velmar::ChatPanel& chat = *gameUi->chatPanel();
    chat.openChatInput();
    chat.textInput()->setText(text);
    chat.onInputKeyDown(velmar::ChatPanel::kEnterKey);
  }

  bool waitFor(const std::function<bool()>& condition) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      app.frame();
      if (condition()) return true;
      usleep(2000);
    }
    return condition();
  }

  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
  velmar::test::TempDir worldFolder{"velmar-long-play-world"};
  velmar::localworld::LocalWorld world{[this] {
    velmar::localworld::LocalWorldOptions o;
    o.folder = worldFolder.path();
    return o;
  }()};
  velmar::ClientSettings settings{velmar::ClientConfig::defaults()};
  velmar::ClientSettingsGameView gameView{settings};
  std::shared_ptr<velmar::TileDictionary> dictionary =
      std::make_shared<velmar::TileDictionary>(world.dictionary().fileBytes);
  velmar::ClientDispatchEnvironment environment{
      settings, [this] { return dictionary; },
      [](int effectId, int x, int y) { velmar::SpellEffects::play(effectId, x, y); }};
  Host host;
  velmar::GameScreenOptions options = [this] {
    velmar::GameScreenOptions o;
    o.weatherSeed = 7;
    o.hud = [this](velmar::GameHudContext& context) -> std::unique_ptr<velmar::GameUiPort> {
      return std::make_unique<velmar::GameUI>(context.stage, host, &context.client, context.settings, context.world,
                                              context.avatar);
    };
    return o;
  }();
  PlayGame game{settings, options};
  velmar::test::TestApplication app{game, fw::ApplicationType::Desktop, kWindowW, kWindowH};
  std::unique_ptr<velmar::test::GlTestContext> gl;
  NoWindows ui{game};
  std::unique_ptr<velmar::GameClient> client;
  velmar::GameScreen* screen = nullptr;
};

void longPlay(benchmark::State& state, int seconds) {
  Figures30 figures;
  for (auto _ : state) {
    LongPlay play;
    if (!play.enter()) {
      state.SkipWithError("the world was not entered");
      return;
    }
    figures = play.play(seconds);
  }
  state.counters["minutes"] = seconds / 60.0;
  state.counters["first_frame_ms"] = figures.firstFrameMs;
  state.counters["last_frame_ms"] = figures.lastFrameMs;
  state.counters["frame_last_over_first"] = figures.lastFrameMs / figures.firstFrameMs;
  state.counters["start_rss_mb"] = figures.start.rssMb;
  state.counters["first5_rss_mb"] = figures.afterFirst.rssMb;
  state.counters["end_rss_mb"] = figures.end.rssMb;
  state.counters["rss_end_over_first5"] = figures.end.rssMb / figures.afterFirst.rssMb;
  state.counters["first5_actors"] = figures.afterFirst.actors;
  state.counters["end_actors"] = figures.end.actors;
  state.counters["first5_sprites"] = figures.afterFirst.sprites;
  state.counters["end_sprites"] = figures.end.sprites;
}
}  // namespace

int main(int argc, char** argv) {
  // Mesa draws on the calling thread: the frame's CPU time holds its drawing.
  setenv("LP_NUM_THREADS", "0", 0);
  int seconds = 30 * 60;
  for (int i = 1; i < argc; ++i) {
    const char* value = std::strchr(argv[i], '=');
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0 && value != nullptr && std::atof(value + 1) < 1.0) {
      seconds = 30;
    }
  }
  benchmark::RegisterBenchmark("BM_LongPlayFirstAndLastFiveMinutes", longPlay, seconds)
      ->Unit(benchmark::kSecond)
      ->Iterations(1)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
