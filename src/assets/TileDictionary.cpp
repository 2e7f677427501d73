/*
 * Parses the map dictionary into a ranking of symbols and a code tree, and lets the ranking adapt
 * as symbols are used. Decoding swaps neighbours in the ranking alone; the tree stays as parsed,
 * which is why a reset restores just the ranking from its saved copy.
 */
#include "assets/TileDictionary.h"

#include <string>
#include <utility>

#include "framework/core/FileHandle.h"
#include "assets/MapStreamError.h"

namespace velmar {

TileDictionary::TileDictionary(std::vector<uint8_t> fileBytes) : source_(std::move(fileBytes)) { parse(); }

std::shared_ptr<TileDictionary> TileDictionary::load(const fw::FileHandle& dataFolder, const fw::Files& files) {
  const std::string path = std::string(kPackFolder).append(kFileName);
  fw::FileHandle file = dataFolder.child(path);
  if (!file.exists()) file = files.internal(path);
  if (!file.exists()) return nullptr;
  return std::make_shared<TileDictionary>(file.readBytes());
}

void TileDictionary::parse() {
  symbols_.clear();
  codeTree_.clear();
  fileSymbols_.clear();
  declaredCount_ = 0;
  const size_t size = source_.size();
  if (size < 2) throw MapStreamError("map dictionary too short: " + std::to_string(size) + " bytes");
  const size_t n = static_cast<size_t>(source_[0]) | (static_cast<size_t>(source_[1]) << 8);
  declaredCount_ = static_cast<int>(n);
  // Leaves the ranking empty but the declared count set. It also keeps n - 1 below from wrapping
  // when n is 0.
  if (n < static_cast<size_t>(kMinSymbols)) return;
  // For n = 1200 this is 2 + 2400 + 4796 = 7198 bytes; extra bytes at the end are ignored.
  const size_t needed = 2 + 2 * n + 4 * (n - 1);
  if (size < needed) {
    throw MapStreamError("map dictionary truncated: " + std::to_string(size) + " of " + std::to_string(needed) +
                         " bytes");
  }
  std::vector<int16_t> symbols(n);
  const uint8_t* p = source_.data() + 2;
  for (size_t i = 0; i < n; ++i, p += 2) {
    // The high byte comes first here, unlike in the count and the tree: bytes 1, 2 give 258, where
    // a tree entry would give 513.
    symbols[i] = static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
  }
  std::vector<int16_t> tree(2 * n, 0);
  for (size_t i = 0; i < 2 * (n - 1); ++i, p += 2) {
    tree[i] = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
  // Copied here and moved last, so that the working ranking and the saved one both hold the file's
  // order.
  symbols_ = symbols;
  codeTree_ = std::move(tree);
  fileSymbols_ = std::move(symbols);
}

void TileDictionary::rankOutOfRange(int rank) {
  throw MapStreamError("map symbol rank out of range: " + std::to_string(rank));
}

int TileDictionary::symbolAt(int rank) const {
  if (rank < 0 || rank >= static_cast<int>(symbols_.size())) rankOutOfRange(rank);
  return symbols_[static_cast<size_t>(rank)];
}

void TileDictionary::promote(int rank) {
  if (rank <= 0 || rank >= static_cast<int>(symbols_.size())) return;
  std::swap(symbols_[static_cast<size_t>(rank)], symbols_[static_cast<size_t>(rank) - 1]);
}

void TileDictionary::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The same as parsing the file again: the ranking and tree it gave.
  symbols_ = fileSymbols_;
}

}  // namespace velmar
