// Opening an outfit-shop tab of 40 offers against the baseline of drawing
// the same 40 outfits through one portrait renderer, in the same run: the
// difference is what the shop pays per cell (a renderer, its shader and
// frame buffer set up for every picture, and the cell's widgets).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "core/ClientSettings.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "glyphs/BoxGlyphSource.h"
#include "render/OutfitPortrait.h"
#include "windows/OutfitShopWindow.h"

namespace {

// Both benchmarks take their count from here, so one shop iteration and one baseline iteration
// cover the same number of outfits.
constexpr int kOffers = 40;

// The eleven values stand in the order setOutfit takes them; only index 2 varies.
std::array<int, 11> outfitWithHair(int hair) { return {0, 128, hair, 0x30, 0x40, 0x50, 0xFF0000, 0, 0, 0, 0}; }

struct Fixture {
  Fixture() {
    font = fw::test::boxFont();
    velmar::Assets::fonts().setFonts(font, font, font);
    // A failed context is caught and leaves gl null, so the benchmarks still run, but their times
    // then include no real drawing.
    try {
      gl = std::make_unique<velmar::test::GlTestContext>(64, 64);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "no GL context (%s): the portraits draw nothing\n", e.what());
    }
    auto viewport = std::make_shared<fw::ScreenViewport>();
    viewport->update(1280, 720, true);
    stage = std::make_unique<fw::Stage>(viewport, std::make_shared<fw::RecordingBatch>());
    // Three ints per offer, the last matching the baseline's hair value: i = 39 appends 139, 0,
    // 0x47, and the baseline draws outfitWithHair(0x47).
    for (int i = 0; i < kOffers; ++i) hair.insert(hair.end(), {100 + i, 0, 0x20 + i});
  }
  std::shared_ptr<fw::BitmapFont> font;
  // Declared before stage, so it is destroyed after it.
  std::unique_ptr<velmar::test::GlTestContext> gl;
  std::unique_ptr<fw::Stage> stage;
  velmar::ClientSettings settings{velmar::ClientConfig()};
  std::vector<int> hair;
  std::ostringstream quiet;
};

Fixture& fixture() {
  // Built on the first call and shared by both benchmarks, which call it before their timed loops.
  static Fixture f;
  return f;
}

void BM_OpenOutfitTabOf40(benchmark::State& state) {
  Fixture& f = fixture();
  velmar::OutfitShopWindow::Options options;
  options.dump = &f.quiet;
  // Shown once outside the loop, so only the tab switch below is timed.
  auto shop = velmar::OutfitShopWindow::show(*f.stage, f.settings, "Tailor", outfitWithHair(0x20),
                                             {f.hair, {}, {}, {}}, {}, nullptr, options);
  for (auto _ : state) {
    shop->showPartsTab(0);
    // Empties the dump stream each round, so text cannot pile up over the iterations.
    f.quiet.str("");
  }
  state.counters["cells"] = kOffers;
}

void BM_Draw40OutfitsThroughOneRenderer(benchmark::State& state) {
  Fixture& f = fixture();
  // Constructed before the loop, so its construction is not timed.
  velmar::OutfitPortrait portrait(f.settings);
  for (auto _ : state) {
    for (int i = 0; i < kOffers; ++i) {
      const auto o = outfitWithHair(0x20 + i);
      portrait.setOutfit(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10]);
      benchmark::DoNotOptimize(portrait.renderToTexture());
    }
  }
  state.counters["cells"] = kOffers;
}

}  // namespace

BENCHMARK(BM_Draw40OutfitsThroughOneRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOutfitTabOf40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
