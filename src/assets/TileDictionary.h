#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {
class FileHandle;
class Files;
}  // namespace fw

namespace velmar {

// The adaptive dictionary of the map stream: a code tree whose leaves are
// ranks, and the current ranking of symbol values. Every use of a rank
// moves its symbol up by one; reset returns to the file's order.
//
// File: u16 N (little-endian); N symbol values, signed 16-bit big-endian;
// N - 1 tree nodes of two signed 16-bit little-endian entries (bit 0, bit 1).
// An entry >= 0 is a rank, -k continues at node k. A file with fewer than
// 1200 symbols is kept but not parsed (isLoaded is false).
class TileDictionary {
 public:
  static constexpr int kMinSymbols = 1200;
  static constexpr const char* kFileName = "dictionary040.cli";
  static constexpr const char* kPackFolder = "pack3/";

  // Throws MapStreamError when the bytes end before the announced data.
  explicit TileDictionary(std::vector<uint8_t> fileBytes);

  // Reads "pack3/dictionary040.cli" from the data folder, else from the
  // internal files. No file: none. A truncated file throws MapStreamError.
  static std::shared_ptr<TileDictionary> load(const fw::FileHandle& dataFolder, const fw::Files& files);

  bool isLoaded() const { return !symbols_.empty(); }
  // The symbol count of the file (also when it was too small to parse).
  int declaredCount() const { return declaredCount_; }
  int size() const { return static_cast<int>(symbols_.size()); }

  const std::vector<int16_t>& getCodeTree() const { return codeTree_; }
  // Throws MapStreamError for a rank outside the ranking.
  int symbolAt(int rank) const;
  void promote(int rank);
  // symbolAt then promote, in one step for the decoders' inner loop.
  int takeSymbol(int rank) {
    if (rank < 0 || static_cast<size_t>(rank) >= symbols_.size()) rankOutOfRange(rank);
    int16_t* at = symbols_.data() + rank;
    const int value = *at;
    if (rank > 0) {
      *at = at[-1];
      at[-1] = static_cast<int16_t>(value);
    }
    return value;
  }
  // Back to the file's ranking.
  void reset();

  // A copy of the current ranking (rank 0 first).
  std::vector<int16_t> ranking() const { return symbols_; }

 private:
  void parse();
  [[noreturn]] static void rankOutOfRange(int rank);

  mutable std::mutex mutex_;
  std::vector<uint8_t> source_;
  int declaredCount_ = 0;
  std::vector<int16_t> symbols_;
  std::vector<int16_t> codeTree_;
  // The file's ranking as parsed (the tree never changes), so that a reset
  // need not parse again.
  std::vector<int16_t> fileSymbols_;
};

}  // namespace velmar
