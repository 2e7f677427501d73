// Decoding a full coded map window, beside two baselines on the same stream:
// a plain decoder straight from the wire format into flat arrays (what the
// work itself costs) and zlib inflating the same number of bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <iostream>
#include <random>
#include <utility>
#include <vector>

#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/map/MapStreamDecoder.h"
#include "net/wire/PacketReader.h"
#include "assets/TileDictionary.h"
#include "net/map/ViewGeometry.h"

namespace {

struct Window {
  std::vector<uint8_t> coded;
  // Windows of other regions, as many as make one large window's tiles, so
  // that a small window's bits are not learnt by the branch predictor over
  // the repetitions (a player never receives the same window twice running).
  std::vector<std::vector<uint8_t>> streams;
  std::vector<uint8_t> gzip;
  std::vector<uint8_t> generatedFile;
  std::shared_ptr<velmar::TileDictionary> dictionary;
  velmar::ViewGeometry view;
};

// A window like a real one: every cell a ground, a third with one or two
// items on it, drawn from the few hundred sprites a region uses.
Window makeWindow(int width, int height) {
  static const velmar::mapgen::GeneratedDictionary generated = velmar::mapgen::DictionaryGenerator::generate(2000);
  velmar::mapgen::MapStreamEncoder encoder(generated);
  Window w;
  const int cells = width * height;
  const int count = cells >= 36080 ? 1 : 36080 / cells;
  std::mt19937 random(42);
  for (int i = 0; i < count; ++i) {
    std::vector<std::vector<int>> tiles(static_cast<size_t>(cells));
    for (auto& tile : tiles) {
      tile.push_back(1 + static_cast<int>(random() % 40));
      if (random() % 3 == 0) tile.push_back(100 + static_cast<int>(random() % 400));
      if (random() % 9 == 0) tile.push_back(600 + static_cast<int>(random() % 1000));
    }
    w.streams.push_back(encoder.window(tiles));
  }
  w.coded = w.streams.front();
  w.gzip = velmar::mapgen::gzipBytes(w.coded);
  w.generatedFile = generated.fileBytes;
  w.dictionary = std::make_shared<velmar::TileDictionary>(generated.fileBytes);
  w.view.width = width;
  w.view.height = height;
  w.view.player = velmar::TilePosition(500, 500, 7);
  return w;
}

// The baseline: the dictionary file parsed once; per window the ranking
// copied back, each code walked bit by bit through the tree, ids written to
// one flat array with a start offset per cell.
class FlatWindowDecoder {
 public:
  explicit FlatWindowDecoder(const std::vector<uint8_t>& file) {
    const size_t n = static_cast<size_t>(file[0] | (file[1] << 8));
    const uint8_t* p = file.data() + 2;
    for (size_t i = 0; i < n; ++i, p += 2) fileRanking_.push_back(static_cast<int16_t>((p[0] << 8) | p[1]));
    for (size_t i = 0; i < 2 * (n - 1); ++i, p += 2) tree_.push_back(static_cast<int16_t>(p[0] | (p[1] << 8)));
    tree_.resize(2 * n, 0);
  }

  // Returns the id count; false results would be a broken stream.
  size_t decode(const std::vector<uint8_t>& coded, size_t cells) {
    ranking_ = fileRanking_;
    ids_.clear();
    starts_.assign(cells + 1, 0);
    size_t byte = 0;
    int bit = 8;
    uint8_t current = 0;
    for (size_t cell = 0; cell < cells; ++cell) {
      starts_[cell] = static_cast<uint32_t>(ids_.size());
      for (;;) {
        size_t node = 0;
        int entry;
        for (;;) {
          if (bit == 8) {
            if (byte >= coded.size()) return 0;
            current = coded[byte++];
            bit = 0;
          }
          entry = tree_[2 * node + ((current >> bit++) & 1)];
          if (entry >= 0) break;
          node = static_cast<size_t>(-entry);
        }
        const int16_t value = ranking_[static_cast<size_t>(entry)];
        if (entry > 0) std::swap(ranking_[static_cast<size_t>(entry)], ranking_[static_cast<size_t>(entry) - 1]);
        if (value == 0) break;
        ids_.push_back(value);
      }
    }
    starts_[cells] = static_cast<uint32_t>(ids_.size());
    return ids_.size();
  }

 private:
  std::vector<int16_t> fileRanking_;
  std::vector<int16_t> tree_;
  std::vector<int16_t> ranking_;
  std::vector<int32_t> ids_;
  std::vector<uint32_t> starts_;
};

void perTile(benchmark::State& state, int width, int height) {
  state.counters["ns_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * width * height,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void flatBaseline(benchmark::State& state, int width, int height) {
  Window w = makeWindow(width, height);
  FlatWindowDecoder decoder(w.generatedFile);
  const size_t cells = static_cast<size_t>(width * height);
  for (const auto& stream : w.streams) {
    if (decoder.decode(stream, cells) == 0) state.SkipWithError("baseline decoder disagrees with the stream");
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.decode(w.streams[next], cells));
    if (++next == w.streams.size()) next = 0;
  }
  perTile(state, width, height);
}

void decodeWindow(benchmark::State& state, int width, int height) {
  Window w = makeWindow(width, height);
  velmar::MapStreamDecoder decoder([&w] { return w.dictionary; });
  // The decoder reports stacked tiles on the standard output; keep that out of the timing.
  std::streambuf* out = std::cout.rdbuf(nullptr);
  size_t next = 0;
  for (auto _ : state) {
    velmar::PacketReader reader(w.streams[next]);
    benchmark::DoNotOptimize(decoder.decodeWindow(reader, w.view));
    if (++next == w.streams.size()) next = 0;
  }
  std::cout.rdbuf(out);
  std::cout.clear();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.coded.size()));
  state.counters["coded_bytes"] = static_cast<double>(w.coded.size());
  perTile(state, width, height);
}

void inflateBaseline(benchmark::State& state, int width, int height) {
  Window w = makeWindow(width, height);
  std::vector<uint8_t> out(w.coded.size() + 64);
  for (auto _ : state) {
    z_stream z{};
    inflateInit2(&z, 16 + MAX_WBITS);
    z.next_in = w.gzip.data();
    z.avail_in = static_cast<uInt>(w.gzip.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
    inflateEnd(&z);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.coded.size()));
}

// Each size: the client's decoder, then the flat baseline, then zlib.
#define VELMAR_WINDOW_BENCHMARKS(W, H)                                                      \
  void BM_DecodeWindow##W##x##H(benchmark::State& state) { decodeWindow(state, W, H); }   \
  void BM_FlatBaseline##W##x##H(benchmark::State& state) { flatBaseline(state, W, H); }   \
  void BM_ZlibBaseline##W##x##H(benchmark::State& state) { inflateBaseline(state, W, H); } \
  BENCHMARK(BM_DecodeWindow##W##x##H);                                                     \
  BENCHMARK(BM_FlatBaseline##W##x##H);                                                     \
  BENCHMARK(BM_ZlibBaseline##W##x##H);

VELMAR_WINDOW_BENCHMARKS(29, 21)
VELMAR_WINDOW_BENCHMARKS(55, 41)
VELMAR_WINDOW_BENCHMARKS(220, 164)

}  // namespace

BENCHMARK_MAIN();
