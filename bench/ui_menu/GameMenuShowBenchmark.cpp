// Showing a game menu of 100 rows (and 25, to see how it grows) in three
// columns with icons, each alone and the two in turns. The baseline
// builds the same texts as plain labels in one table; the frame share is
// the time of one show against a 60 Hz frame (16.6 ms), in CPU time of the
// thread so that a busy machine does not count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/ThreadCpuTime.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "glyphs/BoxGlyphSource.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"
#include "ui/UiAssets.h"

namespace {

using velmar::GameMenuOverlay;

constexpr double kFrameNanos = 16.6e6;

struct Fixture {
  explicit Fixture(int rows) {
    font = fw::test::boxFont();
    velmar::Assets::fonts().setFonts(font, font, font);
    auto sheet = fw::Texture::sizeOnly(256, 192);
    velmar::UiAssets::Replacements r;
    std::vector<fw::TextureRegion> cells;
    for (int i = 0; i < 48; ++i) cells.emplace_back(sheet, (i % 8) * 32, (i / 8) * 32, 32, 32);
    r.skillIcons = cells;
    r.playUiSound = [](int) {};
    velmar::UiAssets::replace(std::move(r));
    viewport->update(1280, 720, true);
    stage = std::make_unique<fw::Stage>(viewport, std::make_shared<fw::RecordingBatch>());
    spec = specOf(rows);
  }
  static std::shared_ptr<const velmar::GameMenuSpec> specOf(int rows) {
    velmar::GameMenuBuilder b(nullptr);
    b.setTitle("Merchant").setHeader("Item", "Price", "Stock");
    for (int i = 0; i < rows; ++i) {
      b.addIconTextRow(i, i % 2, "Item number " + std::to_string(i), std::to_string(i * 3), std::to_string(i % 7), 6,
                       i % 48, nullptr);
    }
    return b.build();
  }
  ~Fixture() {
    GameMenuOverlay::forgetStage(stage.get());
    velmar::UiAssets::restore();
    velmar::Assets::fonts().setFonts(nullptr, nullptr, nullptr);
  }
  std::shared_ptr<fw::BitmapFont> font;
  std::shared_ptr<fw::ScreenViewport> viewport = std::make_shared<fw::ScreenViewport>();
  std::unique_ptr<fw::Stage> stage;
  std::shared_ptr<const velmar::GameMenuSpec> spec;
};

void reportFrameShare(benchmark::State& state, int64_t nanos) {
  const double perShow = static_cast<double>(nanos) / static_cast<double>(state.iterations());
  state.counters["frame_share"] = perShow / kFrameNanos;
  state.counters["ms"] = perShow / 1e6;
}

void BM_MenuTexts_PlainLabelsInOneTable_Baseline(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const fw::LabelStyle style(f.font, fw::Color(1, 1, 1, 1));
  int64_t total = 0;
  for (auto _ : state) {
    const int64_t start = velmar::bench::threadCpuNanos();
    auto table = std::make_shared<fw::Table>();
    for (const velmar::MenuItemSpec& row : f.spec->rows) {
      table->add(std::make_shared<fw::Label>(row.text1.value_or(""), style)).left().expandX();
      table->add(std::make_shared<fw::Label>(row.text2.value_or(""), style)).center().expandX();
      table->add(std::make_shared<fw::Label>(row.text3.value_or(""), style)).right().expandX();
      table->row();
    }
    table->setSize(700, 648);
    table->validate();
    total += velmar::bench::threadCpuNanos() - start;
    benchmark::DoNotOptimize(table);
  }
  reportFrameShare(state, total);
}

void BM_MenuShow_ThreeColumnsWithIcons(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  int64_t total = 0;
  for (auto _ : state) {
    const int64_t start = velmar::bench::threadCpuNanos();
    GameMenuOverlay::show(*f.stage, f.spec);
    total += velmar::bench::threadCpuNanos() - start;
    state.PauseTiming();
    GameMenuOverlay::dismiss();
    state.ResumeTiming();
  }
  reportFrameShare(state, total);
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// 25 and 100 rows shown in turns, so their ratio compares shows that saw
// the same machine (this one's speed moves by half between minutes); the
// medians leave out a show the scheduler broke into.
void BM_MenuShow_GrowthFrom25To100Rows(benchmark::State& state) {
  Fixture f(25);
  const std::shared_ptr<const velmar::GameMenuSpec> large = Fixture::specOf(100);
  auto showFor = [&](const std::shared_ptr<const velmar::GameMenuSpec>& spec) {
    const int64_t start = velmar::bench::threadCpuNanos();
    GameMenuOverlay::show(*f.stage, spec);
    const int64_t nanos = velmar::bench::threadCpuNanos() - start;
    GameMenuOverlay::dismiss();
    return static_cast<double>(nanos);
  };
  std::vector<double> small;
  std::vector<double> big;
  for (auto _ : state) {
    small.push_back(showFor(f.spec));
    big.push_back(showFor(large));
  }
  state.counters["ms_25"] = median(small) / 1e6;
  state.counters["ms_100"] = median(big) / 1e6;
  state.counters["ratio_100_to_25"] = median(big) / median(small);
}

BENCHMARK(BM_MenuTexts_PlainLabelsInOneTable_Baseline)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuShow_ThreeColumnsWithIcons)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuShow_GrowthFrom25To100Rows)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
