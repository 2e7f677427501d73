// Sprites per second for loading a generated pack set of a few thousand
// sprites (4, 8 or 16 packs, 64 sprites per section): the definitions alone,
// with the sheets already in the asset manager and no image decoded (what a
// reload costs beyond its images), and with the sheets and aura images
// decoded and uploaded to Mesa's software GL (size-only textures when no
// context can be made). The loaders share one parse of each definition
// file, as a reload does. Baselines: the same files read and parsed once
// with pugixml, and once into the loaders' own documents; the reload's ratio
// to the pugixml parse is timed side by side in the same run, beside the
// parse followed by one visit of every element and attribute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackDefinitionSet.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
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

struct PackSet {
  velmar::packgen::PackManifest manifest;
  std::string base;
};

struct Packs {
  velmar::test::TempDir dir{"velmar-bench-packs"};
  fs::path root = dir.path();
  fw::NullApplicationListener listener;
  std::unique_ptr<fw::HeadlessApplication> app;
  std::unique_ptr<velmar::test::GlTestContext> gl;
  std::map<int, PackSet> sets;

  Packs() {
    fw::Log::setSink(std::make_shared<QuietSink>());
    fs::create_directories(root / "internal");
    fw::HeadlessConfig config;
    config.internalRoot = root / "internal";
    config.localRoot = root / "local";
    app = std::make_unique<fw::HeadlessApplication>(listener, config);
    try {
      gl = std::make_unique<velmar::test::GlTestContext>(16, 16);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "no GL context (%s): textures keep only their size\n", e.what());
    }
  }

  // A set of packCount packs, written on first use below the data folder.
  const PackSet& withPacks(int packCount) {
    auto found = sets.find(packCount);
    if (found != sets.end()) return found->second;
    velmar::packgen::PackGenOptions options;
    options.packs.clear();
    for (int i = 0; i < packCount; ++i) options.packs.push_back(10 + i);
    options.spritesPerSection = 64;
    options.framesPerSprite = 3;
    options.cellSize = 16;
    options.auras = 16;
    fs::path folder = root / "local" / "VELMAR" / ("set" + std::to_string(packCount));
    PackSet set{velmar::packgen::PackGenerator(options).write(folder), folder.string()};
    return sets.emplace(packCount, std::move(set)).first->second;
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

// Where one reload's time goes: each step's best time over several reloads.
class Laps {
 public:
  static constexpr const char* kSteps[] = {"parse", "tiles", "items", "icons", "lights", "effects",
                                            "creatures", "outfits", "suboutfits", "auras", "free"};
  static constexpr size_t kCount = std::size(kSteps);

  Laps() { std::fill(std::begin(best_), std::end(best_), 1e9); }

  void start() {
    step_ = 0;
    last_ = std::chrono::steady_clock::now();
  }
  void lap() {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    if (step_ < kCount) best_[step_] = std::min(best_[step_], seconds);
    ++step_;
    last_ = now;
  }
  double best(size_t step) const { return best_[step]; }

 private:
  size_t step_ = 0;
  std::chrono::steady_clock::time_point last_;
  double best_[kCount];
};

// Every loader once over one shared parse of the files, as a graphics
// reload runs them; the number of records. Aura images are decoded when
// first drawn: here only when asked. With laps, the files are parsed before
// the first loader (each once, as the first loader to read it would) so
// that the parse is timed on its own, and the records are freed inside the
// timing.
size_t loadAll(fw::AssetManager& assets, const std::string& base, bool decodeAuras, Laps* laps = nullptr) {
  auto lap = [laps] {
    if (laps) laps->lap();
  };
  if (laps) laps->start();
  size_t n = 0;
  {
    velmar::PackDefinitionSet definitions(base);
    if (laps) {
      for (const auto& file : definitions.files()) {
        try {
          benchmark::DoNotOptimize(&definitions.document(file.handle));
        } catch (const std::exception&) {
          // Met again, and logged, by each loader that reads the file.
        }
      }
    }
    lap();
    // Each loader kept until the end, as a reload keeps its records.
    velmar::TileLoader tiles(assets, base);
    velmar::ItemLoader items(assets, base);
    velmar::IconLoader icons(assets, base);
    velmar::LightLoader lights(assets, base);
    velmar::EffectLoader effects(assets, base);
    velmar::MobLoader mobs(assets, base, 64);
    velmar::OutfitLoader outfits(assets, base, 64, 64);
    velmar::SubOutfitLoader subs(assets, base);
    velmar::AuraLoader auras(base);
    auto step = [&](auto& loader, auto records) {
      loader.load(definitions);
      n += records(loader);
      lap();
    };
    step(tiles, [](const auto& loader) { return loader.sprites().size(); });
    step(items, [](const auto& loader) { return loader.items().size(); });
    step(icons, [](const auto& loader) { return loader.icons().size(); });
    step(lights, [](const auto& loader) { return loader.lightSources().size(); });
    step(effects, [](const auto& loader) { return loader.effects().size(); });
    step(mobs, [](const auto& loader) { return loader.sets().size(); });
    step(outfits, [](const auto& loader) { return loader.outfits().size(); });
    step(subs, [](const auto& loader) { return loader.subOutfits().size(); });
    step(auras, [&](auto& loader) {
      size_t usable = 0;
      for (const auto& [id, aura] : loader.auras()) usable += !decodeAuras || loader.getAura(id) != nullptr;
      return usable;
    });
  }
  lap();
  return n;
}

void report(benchmark::State& state, size_t sprites) {
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["sprites/s"] =
      benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kIsIterationInvariantRate);
}

// Every element below node and each of its attributes' name and value
// looked at once: the least any reader of a parsed document does.
size_t visit(pugi::xml_node node) {
  size_t seen = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    seen += static_cast<unsigned char>(child.name()[0]);
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
      seen += static_cast<unsigned char>(a.name()[0]) + static_cast<unsigned char>(a.value()[0]);
    }
    seen += visit(child);
  }
  return seen;
}

// Lists the definition files and reads and parses each once with pugixml;
// with visitAll, each document is then visited once.
size_t parseWithPugixml(const std::string& base, bool visitAll = false) {
  size_t seen = 0;
  for (const auto& file : velmar::PackDefinitions::listFiles(base)) {
    std::string text = file.handle.readString();
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) continue;
    seen += visitAll ? visit(document) : !document.document_element().empty();
  }
  return seen;
}

template <typename Run>
double secondsOf(Run run) {
  auto begin = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(run());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_ParseDefinitionsPugixml(benchmark::State& state) {
  const PackSet& set = packs().withPacks(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(parseWithPugixml(set.base));
  report(state, set.manifest.spriteCount());
}

void BM_ParseAndVisitPugixml(benchmark::State& state) {
  const PackSet& set = packs().withPacks(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(parseWithPugixml(set.base, true));
  report(state, set.manifest.spriteCount());
}

void BM_ParseDefinitionsXmlOnly(benchmark::State& state) {
  const PackSet& set = packs().withPacks(static_cast<int>(state.range(0)));
  auto files = velmar::PackDefinitions::listFiles(set.base);
  for (auto _ : state) {
    for (const auto& file : files) benchmark::DoNotOptimize(velmar::PackDocument::read(file.handle));
  }
  report(state, set.manifest.spriteCount());
}

void BM_LoadDefinitionsSheetsCached(benchmark::State& state) {
  int packCount = static_cast<int>(state.range(0));
  const PackSet& set = packs().withPacks(packCount);
  auto assets = newAssets();
  size_t sprites = loadAll(*assets, set.base, false);
  for (auto _ : state) benchmark::DoNotOptimize(loadAll(*assets, set.base, false));
  if (sprites != set.manifest.spriteCount()) state.SkipWithError("not every generated sprite loaded");
  report(state, sprites);
  // The reload and both baselines timed again in turns, the best of each
  // kept, so that the ratios compare one run's figures even where the
  // machine's speed drifts.
  double reload = 1e9, parse = 1e9, parseAndVisit = 1e9;
  for (int round = 0; round < 7; ++round) {
    reload = std::min(reload, secondsOf([&] { return loadAll(*assets, set.base, false); }));
    parse = std::min(parse, secondsOf([&] { return parseWithPugixml(set.base); }));
    parseAndVisit = std::min(parseAndVisit, secondsOf([&] { return parseWithPugixml(set.base, true); }));
  }
  state.counters["ratio_to_pugixml_parse"] = reload / parse;
  // What visiting every node of the parsed files once adds to the parse.
  state.counters["parse_and_visit_to_parse"] = parseAndVisit / parse;
  state.counters["ms_per_pack"] = reload * 1000.0 / packCount;
  state.counters["reload_ms"] = reload * 1000.0;
  state.counters["parse_ms"] = parse * 1000.0;
}

// One reload step by step (milliseconds, best of several), each beside the
// pugixml parse of the same files timed in the same turns.
void BM_ReloadSteps(benchmark::State& state) {
  const PackSet& set = packs().withPacks(static_cast<int>(state.range(0)));
  auto assets = newAssets();
  loadAll(*assets, set.base, false);
  Laps laps;
  double parse = 1e9;
  for (auto _ : state) {
    benchmark::DoNotOptimize(loadAll(*assets, set.base, false, &laps));
    state.PauseTiming();
    parse = std::min(parse, secondsOf([&] { return parseWithPugixml(set.base); }));
    state.ResumeTiming();
  }
  double total = 0;
  for (size_t step = 0; step < Laps::kCount; ++step) {
    state.counters[std::string(Laps::kSteps[step]) + "_ms"] = laps.best(step) * 1000.0;
    total += laps.best(step);
  }
  state.counters["steps_to_pugixml_parse"] = total / parse;
  state.counters["pugixml_parse_ms"] = parse * 1000.0;
}

void BM_LoadDefinitionsWithTextures(benchmark::State& state) {
  const PackSet& set = packs().withPacks(static_cast<int>(state.range(0)));
  size_t sprites = 0;
  for (auto _ : state) {
    auto assets = newAssets();
    sprites = loadAll(*assets, set.base, true);
    state.PauseTiming();
    assets->dispose();
    assets.reset();
    state.ResumeTiming();
  }
  if (sprites != set.manifest.spriteCount()) state.SkipWithError("not every generated sprite loaded");
  state.counters["gl"] = packs().gl ? 1 : 0;
  report(state, sprites);
}

// Pack counts 4, 8 and 16: a reload should grow linearly with them.
BENCHMARK(BM_ParseDefinitionsPugixml)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndVisitPugixml)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDefinitionsXmlOnly)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitionsSheetsCached)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadSteps)->Arg(8)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitionsWithTextures)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
