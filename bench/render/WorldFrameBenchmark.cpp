// One busy world frame: a 29 x 21 view at 64 px with 3 to 5 sprites a
// tile, 100 creatures with names, bars and auras, rain and 50 floating
// texts, drawn by the world pass and the overlays through the grouping
// batch onto Mesa's software GL. The baseline sends the same number of
// quads at the same places, all of one texture, through one sprite batch.
// Counters: draw calls of a frame, and allocations per frame once warm
// (counted by the replaced operator new of the allocation counter), and
// the busy frame's time over the baseline's, both timed in the same run.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "TestApplication.h"
#include "app/WorldDrawingHooks.h"
#include "assets/Assets.h"
#include "assets/PackFileResolver.h"
#include "core/ClientSettings.h"
#include "framework/core/FrameSignature.h"
#include "framework/core/Log.h"
#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "gl/GlTestContext.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/WorldPackWriter.h"
#include "render/CreaturePass.h"
#include "render/FloatingTextLayer.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldPass.h"
#include "world/Creature.h"
#include "world/CreaturePassPools.h"
#include "world/NavigationState.h"
#include "world/WalkState.h"
#include "world/WorldState.h"

namespace {

namespace fs = std::filesystem;
using velmar::TilePosition;
using Figures = velmar::packgen::FigurePackWriter;
using World = velmar::packgen::WorldPackWriter;

constexpr int kTile = 64;
constexpr int kViewW = 29, kViewH = 21;
constexpr int kWindowW = kViewW * kTile / 2, kWindowH = kViewH * kTile / 2;

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

// The busy scene, made once.
struct Scene {
  velmar::test::TestApplication app{fw::ApplicationType::Desktop, kWindowW, kWindowH};
  std::unique_ptr<velmar::test::GlTestContext> gl;
  std::unique_ptr<velmar::ClientSettings> settings;
  velmar::WorldState world;
  velmar::NavigationState navigation;
  velmar::WalkState walk;
  std::unique_ptr<velmar::PlayerAvatar> avatar;
  std::shared_ptr<fw::OrthographicCamera> camera = std::make_shared<fw::OrthographicCamera>();
  std::unique_ptr<fw::ScalingViewport> viewport;
  fw::OrthographicCamera screenCamera;
  velmar::CreaturePassPools pools;
  std::unique_ptr<velmar::CreaturePass> creatures;
  std::unique_ptr<velmar::FloatingTextLayer> texts;
  velmar::ScreenOverlays overlays{3};
  std::unique_ptr<velmar::WorldPass> pass;
  std::shared_ptr<fw::Texture> white;
  std::unique_ptr<fw::SpriteBatch> sprites;
  std::unique_ptr<fw::GroupingBatch> grouping;
  float clock = 1;

  Scene() {
    fw::Log::setSink(std::make_shared<QuietSink>());
    gl = std::make_unique<velmar::test::GlTestContext>(kWindowW, kWindowH);
    settings = std::make_unique<velmar::ClientSettings>(velmar::ClientConfig::defaults());
    const fs::path data = app.localRoot() / "VELMAR";
    Figures::write(data);
    World::write(data);
    fs::copy(VELMAR_BENCH_UI_ASSETS, app.internalRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    velmar::Assets::resetForTesting();
    velmar::WorldDrawingHooks::install(*settings);
    velmar::PackFileResolver::clearIndexes();
    velmar::Assets::markForReload({velmar::AssetKind::GRAPHICS});
    velmar::Assets::reloadAssets({velmar::AssetKind::GRAPHICS}, *settings);
    velmar::Assets::queueUiTextures(*settings);
    velmar::Assets::completeLoad(*settings);

    settings->setPlayerPosition(100, 100, 7);
    settings->setCircleBarsEnabled(false);
    avatar = std::make_unique<velmar::PlayerAvatar>(*settings);
    avatar->setOutfit(0, 0, 0, 0, Figures::kPlainBody, 0, 0, 0, 0xC0C0C0, 0, 0);
    camera->setToOrtho(true, kViewW * kTile, kViewH * kTile);
    camera->position.set(100 * kTile, 100 * kTile, 0);
    camera->update();
    viewport = std::make_unique<fw::ScalingViewport>(fw::Scaling::fit, static_cast<float>(kViewW * kTile),
                                                     static_cast<float>(kViewH * kTile), camera);
    viewport->update(kWindowW, kWindowH, false);
    screenCamera.setToOrtho(false, kWindowW, kWindowH);
    screenCamera.update();

    const int decorations[] = {World::kLamp, World::kDlTile, World::kLamp};
    for (int y = 100 - kViewH / 2; y <= 100 + kViewH / 2; ++y) {
      for (int x = 100 - kViewW / 2; x <= 100 + kViewW / 2; ++x) {
        velmar::MapTile tile(x, y, 7);
        tile.addTileId(World::kGround);
        const int extra = 2 + (x + y) % 3;  // 3 to 5 sprites with the ground
        for (int i = 0; i < extra; ++i) tile.addTileId(decorations[(x + i) % 3]);
        world.tileMap().insert_or_assign(TilePosition(x, y, 7), tile);
      }
    }
    for (int id = 1; id <= 100; ++id) {
      const int x = 100 - kViewW / 2 + 1 + (id * 7) % (kViewW - 2), y = 100 - kViewH / 2 + 1 + (id * 3) % (kViewH - 2);
      velmar::Creature& c = world.addCreature(id, TilePosition(x, y, 7), 2, "Creature " + std::to_string(id), 4, 0, 0,
                                              Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0,
                                              0x00FF00, 0xFF8000, 0x0000FF, 0, 0, 5, 0, kTile);
      c.setAuraId(World::kAura);
      c.setBarFractions(0.5f, 0.75f);
    }
    world.screenEffects().setWeatherMode(4);
    world.screenEffects().weatherStrength = 1;

    texts = std::make_unique<velmar::FloatingTextLayer>(velmar::Assets::getUiFont());
    creatures = std::make_unique<velmar::CreaturePass>(world, pools, *avatar, *settings);
    velmar::WorldPass::Scene parts{world,     navigation,   walk,       *avatar,     *settings, *camera,
                                   *viewport, screenCamera, *creatures, texts.get(), overlays};
    pass = std::make_unique<velmar::WorldPass>(parts, false);
    fw::Pixmap pixel(1, 1);
    pixel.setColor(1, 1, 1, 1);
    pixel.fill();
    white = std::make_shared<fw::Texture>(pixel);
    sprites = std::make_unique<fw::SpriteBatch>(fw::SpriteBatch::kMaxSprites);
    grouping = std::make_unique<fw::GroupingBatch>(*sprites, static_cast<float>(kTile));
  }

  // Keeps 50 texts alive: a finished one is replaced.
  void refreshTexts() {
    while (texts->entries().size() < 50) {
      const int n = static_cast<int>(texts->entries().size());
      texts->addText((95.5f + n % 10) * kTile, (96 + n / 10) * kTile + 10, n % 4,
                     std::string("-").append(std::to_string(10 + n)), clock);
    }
  }

  void frame(fw::Batch& batch) {
    velmar::FrameLights::recycle();
    clock += 1.0f / 60;
    pass->draw(batch, 1.0f / 60, clock, velmar::CreaturePass::PlayerMotion{}, false);
    overlays.draw(world.screenEffects(), 1.0f / 60, batch, white.get(), viewport->getWorldWidth(),
                  viewport->getWorldHeight(), camera->combined);
  }

  // The rectangles of one recorded busy frame, made once.
  const std::vector<fw::DrawInfo>& baselineQuads() {
    if (baseline.empty()) {
      fw::RecordingBatch recording(fw::SpriteBatch::kMaxSprites);
      refreshTexts();
      frame(recording);
      for (const auto& d : recording.draws()) baseline.push_back(d.info);
      plain = std::make_unique<fw::SpriteBatch>(fw::SpriteBatch::kMaxSprites);
    }
    return baseline;
  }
  // Those rectangles, all of the white texture, through one sprite batch.
  void drawBaseline() {
    const std::vector<fw::DrawInfo>& quads = baselineQuads();
    plain->setProjectionMatrix(camera->combined);
    viewport->apply(false);
    plain->begin();
    for (const fw::DrawInfo& q : quads) plain->draw(*white, q.x, q.y, q.width, q.height);
    plain->end();
  }

  std::vector<fw::DrawInfo> baseline;
  std::unique_ptr<fw::SpriteBatch> plain;
};

// Made on first use and ended by main after the benchmarks, while the
// libraries it draws with are still up.
std::unique_ptr<Scene>& sceneSlot() {
  static std::unique_ptr<Scene> instance;
  return instance;
}

Scene& scene() {
  if (!sceneSlot()) sceneSlot() = std::make_unique<Scene>();
  return *sceneSlot();
}

void BM_BusyWorldFrame(benchmark::State& state) {
  Scene& s = scene();
  for (int i = 0; i < 30; ++i) {
    s.refreshTexts();
    s.frame(*s.grouping);
  }
  // Texts live 1.1 s; the benchmark's frames keep the same ones (a fixed
  // clock would stop the scene, a new text allocates).
  const float start = s.clock;
  int64_t allocated = 0;
  int drawCalls = 0;
  for (auto _ : state) {
    s.clock = start;
    s.sprites->resetStats();
    {
      velmar::test::AllocationCounter counter;
      s.frame(*s.grouping);
      allocated += counter.count();
    }
    glFinish();
    drawCalls = s.sprites->getStats().drawCalls;
  }
  state.counters["draw_calls"] = drawCalls;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocated) / static_cast<double>(std::max<int64_t>(1, state.iterations()));

  // Both timed again side by side, so the ratio compares one run's figures.
  s.baselineQuads();
  auto seconds = [](const auto& draw) {
    constexpr int kTimes = 5;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimes; ++i) {
      draw();
      glFinish();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / kTimes;
  };
  const double busy = seconds([&] {
    s.clock = start;
    s.frame(*s.grouping);
  });
  const double baseline = seconds([&] { s.drawBaseline(); });
  state.counters["ratio_to_one_batch"] = busy / baseline;
}
BENCHMARK(BM_BusyWorldFrame)->Unit(benchmark::kMillisecond);

// The busy frame as the desktop loop runs it, signed so that a frame that
// would look the same as the one on screen need not be drawn again: beside
// BM_BusyWorldFrame, what signing adds (argument 1) and what a probed frame
// costs, signed but not handed to GL (argument 0).
void BM_BusyWorldFrameSigned(benchmark::State& state) {
  Scene& s = scene();
  const bool submitted = state.range(0) != 0;
  for (int i = 0; i < 30; ++i) {
    s.refreshTexts();
    s.frame(*s.grouping);
  }
  fw::FrameSignature& signature = s.app->frameSignature();
  const float start = s.clock;
  for (auto _ : state) {
    s.clock = start;
    signature.beginFrame(submitted);
    s.frame(*s.grouping);
    benchmark::DoNotOptimize(signature.endFrame());
    glFinish();
  }
}
BENCHMARK(BM_BusyWorldFrameSigned)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same quads (rectangles of one recorded busy frame), one white texture.
void BM_SameQuadsOneBatch(benchmark::State& state) {
  Scene& s = scene();
  s.baselineQuads();
  int drawCalls = 0;
  for (auto _ : state) {
    s.plain->resetStats();
    s.drawBaseline();
    glFinish();
    drawCalls = s.plain->getStats().drawCalls;
  }
  state.counters["draw_calls"] = drawCalls;
  state.counters["quads"] = static_cast<double>(s.baseline.size());
}
BENCHMARK(BM_SameQuadsOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Its application's temporary folders go with it.
  sceneSlot().reset();
  return 0;
}
