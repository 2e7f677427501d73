// Sprites per second for loading a generated pack set of a few thousand
// sprites (8 packs, 64 sprites per section): with the sheets already in the
// asset manager (what a graphics reload costs), and with the sheets decoded
// and uploaded to Mesa's software GL (size-only textures when no context
// can be made). The baseline parses the same definition files as XML only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackDefinitions.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"
#include "TempDir.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/core/Log.h"
#include "gl/GlTestContext.h"
#include "packgen/PackGenerator.h"

namespace {

namespace fs = std::filesystem;

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

struct Packs {
  velmar::test::TempDir dir{"velmar-bench-packs"};
  fs::path root = dir.path();
  fw::NullApplicationListener listener;
  std::unique_ptr<fw::HeadlessApplication> app;
  std::unique_ptr<velmar::test::GlTestContext> gl;
  velmar::packgen::PackManifest manifest;
  std::string base;

  Packs() {
    fw::Log::setSink(std::make_shared<QuietSink>());
    fs::create_directories(root / "internal");
    fw::HeadlessConfig config;
    config.internalRoot = root / "internal";
    config.localRoot = root / "local";
    app = std::make_unique<fw::HeadlessApplication>(listener, config);
    velmar::packgen::PackGenOptions options;
    options.packs = {10, 11, 12, 13, 14, 15, 16, 17};
    options.spritesPerSection = 64;
    options.framesPerSprite = 3;
    options.cellSize = 16;
    options.auras = 16;
    manifest = velmar::packgen::PackGenerator(options).write(root / "local" / "VELMAR");
    base = (root / "local" / "VELMAR").string();
    try {
      gl = std::make_unique<velmar::test::GlTestContext>(16, 16);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "no GL context (%s): textures keep only their size\n", e.what());
    }
  }
};

Packs& packs() {
  static Packs instance;
  return instance;
}

std::unique_ptr<fw::AssetManager> newAssets() {
  return std::make_unique<fw::AssetManager>(
      [](const std::string& key) { return velmar::PackAssetResolver().resolve(key); });
}

// Every loader once, as a graphics reload runs them; the number of records.
size_t loadAll(fw::AssetManager& assets, const std::string& base) {
  size_t n = 0;
  velmar::TileLoader tiles(assets, base);
  tiles.load();
  n += tiles.sprites().size();
  velmar::ItemLoader items(assets, base);
  items.load();
  n += items.items().size();
  velmar::IconLoader icons(assets, base);
  icons.load();
  n += icons.icons().size();
  velmar::LightLoader lights(assets, base);
  lights.load();
  n += lights.lightSources().size();
  velmar::EffectLoader effects(assets, base);
  effects.load();
  n += effects.effects().size();
  velmar::MobLoader mobs(assets, base, 64);
  mobs.load();
  n += mobs.sets().size();
  velmar::OutfitLoader outfits(assets, base, 64, 64);
  outfits.load();
  n += outfits.outfits().size();
  velmar::SubOutfitLoader subs(assets, base);
  subs.load();
  n += subs.subOutfits().size();
  velmar::AuraLoader auras(base);
  auras.load();
  for (const auto& [id, aura] : auras.auras()) n += auras.getAura(id) != nullptr;
  return n;
}

void report(benchmark::State& state, size_t sprites) {
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["sprites/s"] =
      benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParseDefinitionsXmlOnly(benchmark::State& state) {
  Packs& p = packs();
  auto files = velmar::PackDefinitions::listFiles(p.base);
  for (auto _ : state) {
    for (const auto& file : files) benchmark::DoNotOptimize(velmar::PackDefinitions::read(file.handle));
  }
  report(state, p.manifest.spriteCount());
}

void BM_LoadDefinitionsSheetsCached(benchmark::State& state) {
  Packs& p = packs();
  auto assets = newAssets();
  size_t sprites = loadAll(*assets, p.base);
  for (auto _ : state) benchmark::DoNotOptimize(loadAll(*assets, p.base));
  if (sprites != p.manifest.spriteCount()) state.SkipWithError("not every generated sprite loaded");
  report(state, sprites);
}

void BM_LoadDefinitionsWithTextures(benchmark::State& state) {
  Packs& p = packs();
  size_t sprites = 0;
  for (auto _ : state) {
    auto assets = newAssets();
    sprites = loadAll(*assets, p.base);
    state.PauseTiming();
    assets->dispose();
    assets.reset();
    state.ResumeTiming();
  }
  if (sprites != p.manifest.spriteCount()) state.SkipWithError("not every generated sprite loaded");
  state.counters["gl"] = p.gl ? 1 : 0;
  report(state, sprites);
}

BENCHMARK(BM_ParseDefinitionsXmlOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitionsSheetsCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitionsWithTextures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
