// Parsing a relay list of n keys (every tenth line repeats an earlier key),
// next to only splitting the same text into trimmed lines.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/TextUtil.h"
#include "net/relay/RelayList.h"

namespace {

std::string relayList(int64_t keys) {
  std::string text;
  for (int64_t i = 0; i < keys; ++i) {
    int64_t key = i % 10 == 9 ? i / 2 : i;
    text += "region" + std::to_string(key) + " = relay" + std::to_string(i) + ".example\n";
  }
  return text;
}

void BM_SplitTrimmedLines(benchmark::State& state) {
  // Built before the loop, so generating the text is not timed.
  std::string text = relayList(state.range(0));
  for (auto _ : state) {
    size_t lines = 0;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = fw::TextUtil::trim(std::string_view(text).substr(start, end - start));
      lines += line.empty() ? 0 : 1;
      // Stepping past the newline keeps find from returning it again; after an unterminated last
      // line, start becomes size + 1 and the loop ends.
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitTrimmedLines)->Arg(1000)->Arg(100000);

void BM_RelayListParse(benchmark::State& state) {
  std::string text = relayList(state.range(0));
  for (auto _ : state) {
    velmar::RelayList list = velmar::RelayList::parse(text);
    // Makes the parsed entries count as used, so the compiler cannot drop the parse as dead work.
    benchmark::DoNotOptimize(list.entries().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RelayListParse)->Arg(1000)->Arg(100000);

}  // namespace
