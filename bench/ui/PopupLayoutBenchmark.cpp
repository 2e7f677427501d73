// Laying out a popup whose text is one 500-character word, which the popup
// breaks into chunks that fit a line. The baseline measures every chunk
// anew with a glyph layout after each character (quadratic in the word's
// length); the popup itself measures a character at a time. Both build the
// same lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/graphics/BitmapFont.h"
#include "framework/scene/LabelStyle.h"
#include "framework/scene/Table.h"
#include "ui/PopupText.h"

namespace {

// Glyphs of fixed size, so the benchmark needs no font file.
class FixedGlyphs : public fw::GlyphSource {
 public:
  fw::FontMetrics metrics() const override {
    fw::FontMetrics m;
    m.ascent = 12;
    m.descent = -3;
    m.lineHeight = 18;
    m.capHeight = 12;
    m.spaceAdvance = 5;
    return m;
  }
  bool loadGlyph(uint32_t codePoint, fw::GlyphBitmap& out) override {
    out.width = 7;
    out.height = 12;
    out.top = 12;
    out.advance = 8 + static_cast<int>(codePoint % 3);
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
};

std::string longWord(size_t length) {
  std::string word;
  for (size_t i = 0; i < length; ++i) word.push_back(static_cast<char>('a' + i % 26));
  return word;
}

void layoutLongWord(benchmark::State& state, bool stepwise) {
  auto font = std::make_shared<fw::BitmapFont>(std::make_shared<FixedGlyphs>());
  // Colour markup makes the popup measure whole chunks again (the word has
  // no markup, so the lines are the same).
  font->getData().markupEnabled = !stepwise;
  const fw::LabelStyle style(font, fw::Color(1, 1, 1, 1));
  const std::string word = longWord(static_cast<size_t>(state.range(0)));
  size_t lines = 0;
  for (auto _ : state) {
    auto content = velmar::PopupText::buildContent(word, style, 512 * 0.4f);
    lines = content->getCells().size();
    benchmark::DoNotOptimize(content);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_PopupLongWord_WholeChunkMeasuring_Baseline(benchmark::State& state) { layoutLongWord(state, false); }
void BM_PopupLongWord_StepwiseMeasuring(benchmark::State& state) { layoutLongWord(state, true); }

BENCHMARK(BM_PopupLongWord_WholeChunkMeasuring_Baseline)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupLongWord_StepwiseMeasuring)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
