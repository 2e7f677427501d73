// The exploration map's hot paths with 200 000 explored tiles on 4 floors:
// a world-map redraw at radius 60 from the floor cache beside one that scans
// the whole exploration map, a minimap redraw, and writing and reading the
// file beside a plain write and read of the same bytes (loading beside the
// plain read alone: its target is at most three times that; and beside the
// read with one pass over the records, the least a decoder does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/ThreadCpuTime.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/Color.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapFile.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/MinimapPalette.h"
#include "hud/map/WorldMapFloorCache.h"

namespace {

using velmar::ExplorationMap;
using velmar::MinimapFile;
using velmar::MinimapPainter;
using velmar::TilePosition;
using velmar::WorldMapFloorCache;

constexpr int kRadius = 60;
constexpr int kSpan = 2 * kRadius + 1;
constexpr int kCentre = 1000;

ExplorationMap& explored() {
  static ExplorationMap map = [] {
    ExplorationMap m([](int) { return -1; });
    m.reserve(200'000);
    // 4 floors of 250 x 200 tiles around the centre.
    for (int floor = 6; floor <= 9; ++floor) {
      for (int x = kCentre - 125; x < kCentre + 125; ++x) {
        for (int y = kCentre - 100; y < kCentre + 100; ++y) m.record(TilePosition(x, y, floor), 1 + (x + y) % 11);
      }
    }
    return m;
  }();
  return map;
}

struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("velmar-bench-minimap-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

Folder& folder() {
  static Folder f;
  return f;
}

void BM_WorldMapRedrawFromFloorCache(benchmark::State& state) {
  fw::Pixmap pixmap(4 * kRadius + 2, 4 * kRadius + 2);
  WorldMapFloorCache cache;
  cache.refresh(explored(), 7);
  for (auto _ : state) {
    MinimapPainter::paintWorldMap(pixmap, cache, kCentre - kRadius, kCentre - kRadius, kSpan);
    benchmark::DoNotOptimize(pixmap.getPixels());
  }
}

// The baseline: every explored tile of every floor looked at per redraw.
void BM_WorldMapRedrawScanningAllFloors(benchmark::State& state) {
  fw::Pixmap pixmap(4 * kRadius + 2, 4 * kRadius + 2);
  const int left = kCentre - kRadius;
  const int top = kCentre - kRadius;
  const int cell = pixmap.getWidth() / kSpan;
  for (auto _ : state) {
    pixmap.setColor(fw::Color::fromRgba8888(velmar::MinimapPalette::colour(0)));
    pixmap.fill();
    for (const auto& [position, index] : explored().entries()) {
      if (position.getFloor() != 7) continue;
      const int column = position.getX() - left;
      const int row = position.getY() - top;
      if (column < 0 || column >= kSpan || row < 0 || row >= kSpan) continue;
      pixmap.setColor(fw::Color::fromRgba8888(velmar::MinimapPalette::colour(index)));
      pixmap.fillRectangle(cell * column, cell * (kSpan - row - 1), cell, cell);
    }
    benchmark::DoNotOptimize(pixmap.getPixels());
  }
}

void BM_MinimapRedraw(benchmark::State& state) {
  fw::Pixmap pixmap(2 * MinimapPainter::kCells, 2 * MinimapPainter::kCells);
  MinimapPainter painter(pixmap);
  const TilePosition player(kCentre, kCentre, 7);
  for (auto _ : state) {
    painter.paintAll(explored(), player, TilePosition(kCentre + 5, kCentre, 7), TilePosition(kCentre, kCentre + 3, 7));
    benchmark::DoNotOptimize(pixmap.getPixels());
  }
}

void BM_SaveRecords(benchmark::State& state) {
  MinimapFile file(fw::FileHandle((folder().path / "map").string(), fw::FileType::Absolute, {}), "Bencher");
  for (auto _ : state) benchmark::DoNotOptimize(file.write(explored()));
}

// The baseline of loading: the same bytes read with a plain stream.
void plainRead(const std::filesystem::path& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> back(size);
  in.read(reinterpret_cast<char*>(back.data()), static_cast<std::streamsize>(back.size()));
  benchmark::DoNotOptimize(back.data());
}

// The least any decoder does beyond the read: every record looked at once
// (its six bytes summed).
void plainReadAndOnePass(const std::filesystem::path& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> back(size);
  in.read(reinterpret_cast<char*>(back.data()), static_cast<std::streamsize>(back.size()));
  uint64_t sum = 0;
  for (size_t at = 6; at + MinimapFile::kRecordSize <= back.size(); at += MinimapFile::kRecordSize) {
    uint32_t position = 0;
    uint16_t floorAndIndex = 0;
    std::memcpy(&position, back.data() + at, sizeof position);
    std::memcpy(&floorAndIndex, back.data() + at + sizeof position, sizeof floorAndIndex);
    sum += position + (uint64_t{floorAndIndex} << 32);
  }
  benchmark::DoNotOptimize(sum);
}

std::filesystem::path plainFile(const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = folder().path / "plain-read.dat";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// CPU time of this thread for one run, so a busy machine does not skew it.
template <typename Run>
double secondsOf(Run run) {
  const int64_t begin = velmar::bench::threadCpuNanos();
  run();
  return static_cast<double>(velmar::bench::threadCpuNanos() - begin) * 1e-9;
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void BM_LoadRecords(benchmark::State& state) {
  MinimapFile file(fw::FileHandle((folder().path / "map").string(), fw::FileType::Absolute, {}), "Bencher");
  file.write(explored());
  ExplorationMap loaded([](int) { return -1; });
  for (auto _ : state) {
    file.load(loaded);
    benchmark::DoNotOptimize(loaded.size());
  }
  // All timed again in turns, so the ratios compare runs that saw the same
  // machine; the medians leave out a run the scheduler broke into.
  const std::vector<uint8_t> bytes = MinimapFile::encode(explored());
  const std::filesystem::path plain = plainFile(bytes);
  std::vector<double> loads;
  std::vector<double> reads;
  std::vector<double> passes;
  for (int round = 0; round < 31; ++round) {
    // Into a fresh map, as the game screen does.
    loads.push_back(secondsOf([&] {
      ExplorationMap fresh([](int) { return -1; });
      file.load(fresh);
    }));
    reads.push_back(secondsOf([&] { plainRead(plain, bytes.size()); }));
    passes.push_back(secondsOf([&] { plainReadAndOnePass(plain, bytes.size()); }));
  }
  const double load = median(loads);
  const double read = median(reads);
  const double pass = median(passes);
  state.counters["ratio_to_plain_read"] = load / read;
  state.counters["ratio_to_read_and_one_pass"] = load / pass;
  state.counters["load_ms"] = load * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["read_and_one_pass_ms"] = pass * 1e3;
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MinimapFile::encode(explored());
  const std::filesystem::path path = plainFile(bytes);
  for (auto _ : state) plainRead(path, bytes.size());
}

// The baseline of both: the same bytes written and read with plain streams.
void BM_PlainWriteAndReadOfTheSameBytes(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MinimapFile::encode(explored());
  const std::filesystem::path path = folder().path / "plain.dat";
  for (auto _ : state) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> back(bytes.size());
    in.read(reinterpret_cast<char*>(back.data()), static_cast<std::streamsize>(back.size()));
    benchmark::DoNotOptimize(back.data());
  }
}

}  // namespace

BENCHMARK(BM_WorldMapRedrawFromFloorCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapRedrawScanningAllFloors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimapRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteAndReadOfTheSameBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
