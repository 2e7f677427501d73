// Laying out a popup whose text is one long word (500 characters, and four
// times that), which the popup breaks into chunks that fit a line: with a
// plain font, with a font that reads colour markup, and with markup inside
// the word (measured whole chunk by chunk). The baseline lays the whole
// word out once with a glyph layout, which is linear in its length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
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

std::string longWord(size_t length, bool withMarkup) {
  std::string word;
  for (size_t i = 0; i < length; ++i) {
    if (withMarkup && i % 100 == 50) word += "[[";
    word.push_back(static_cast<char>('a' + i % 26));
  }
  return word;
}

std::shared_ptr<fw::BitmapFont> fixedFont(bool markup) {
  auto font = std::make_shared<fw::BitmapFont>(std::make_shared<FixedGlyphs>());
  font->getData().markupEnabled = markup;
  return font;
}

void layoutLongWord(benchmark::State& state, bool markupFont, bool markupInWord) {
  auto font = fixedFont(markupFont);
  const fw::LabelStyle style(font, fw::Color(1, 1, 1, 1));
  const std::string word = longWord(static_cast<size_t>(state.range(0)), markupInWord);
  size_t lines = 0;
  for (auto _ : state) {
    auto content = velmar::PopupText::buildContent(word, style, 512 * 0.4f);
    lines = content->getCells().size();
    benchmark::DoNotOptimize(content);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_PopupLongWord_OneGlyphLayout_Baseline(benchmark::State& state) {
  auto font = fixedFont(false);
  const std::string word = longWord(static_cast<size_t>(state.range(0)), false);
  for (auto _ : state) {
    fw::GlyphLayout layout(*font, word);
    benchmark::DoNotOptimize(layout.width);
  }
}
void BM_PopupLongWord_PlainFont(benchmark::State& state) { layoutLongWord(state, false, false); }
void BM_PopupLongWord_MarkupFont(benchmark::State& state) { layoutLongWord(state, true, false); }
void BM_PopupLongWord_MarkupInTheWord(benchmark::State& state) { layoutLongWord(state, true, true); }

BENCHMARK(BM_PopupLongWord_OneGlyphLayout_Baseline)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupLongWord_PlainFont)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupLongWord_MarkupFont)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupLongWord_MarkupInTheWord)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
