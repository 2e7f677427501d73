// Decoding a full coded map window, beside zlib inflating the same number
// of bytes from a gzip stream: the baseline of "what a byte stream costs".
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <iostream>
#include <random>
#include <vector>

#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/MapStreamDecoder.h"
#include "net/PacketReader.h"
#include "assets/TileDictionary.h"
#include "net/ViewGeometry.h"

namespace {

struct Window {
  std::vector<uint8_t> coded;
  std::vector<uint8_t> gzip;
  std::shared_ptr<velmar::TileDictionary> dictionary;
  velmar::ViewGeometry view;
};

// A window like a real one: every cell a ground, a third with one or two
// items on it, drawn from the few hundred sprites a region uses.
Window makeWindow(int width, int height) {
  static const velmar::mapgen::GeneratedDictionary generated = velmar::mapgen::DictionaryGenerator::generate(2000);
  std::mt19937 random(42);
  std::vector<std::vector<int>> tiles(static_cast<size_t>(width * height));
  for (auto& tile : tiles) {
    tile.push_back(1 + static_cast<int>(random() % 40));
    if (random() % 3 == 0) tile.push_back(100 + static_cast<int>(random() % 400));
    if (random() % 9 == 0) tile.push_back(600 + static_cast<int>(random() % 1000));
  }
  velmar::mapgen::MapStreamEncoder encoder(generated);
  Window w;
  w.coded = encoder.window(tiles);
  w.gzip = velmar::mapgen::gzipBytes(w.coded);
  w.dictionary = std::make_shared<velmar::TileDictionary>(generated.fileBytes);
  w.view.width = width;
  w.view.height = height;
  w.view.player = velmar::TilePosition(500, 500, 7);
  return w;
}

void decodeWindow(benchmark::State& state, int width, int height) {
  Window w = makeWindow(width, height);
  velmar::MapStreamDecoder decoder([&w] { return w.dictionary; });
  // The decoder reports stacked tiles on the standard output; keep that out of the timing.
  std::streambuf* out = std::cout.rdbuf(nullptr);
  for (auto _ : state) {
    velmar::PacketReader reader(w.coded);
    benchmark::DoNotOptimize(decoder.decodeWindow(reader, w.view));
  }
  std::cout.rdbuf(out);
  std::cout.clear();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.coded.size()));
  state.counters["coded_bytes"] = static_cast<double>(w.coded.size());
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

void BM_DecodeWindow29x21(benchmark::State& state) { decodeWindow(state, 29, 21); }
void BM_ZlibBaseline29x21(benchmark::State& state) { inflateBaseline(state, 29, 21); }
void BM_DecodeWindow55x41(benchmark::State& state) { decodeWindow(state, 55, 41); }
void BM_ZlibBaseline55x41(benchmark::State& state) { inflateBaseline(state, 55, 41); }

BENCHMARK(BM_DecodeWindow29x21);
BENCHMARK(BM_ZlibBaseline29x21);
BENCHMARK(BM_DecodeWindow55x41);
BENCHMARK(BM_ZlibBaseline55x41);

}  // namespace

BENCHMARK_MAIN();
