#pragma once

#include <cstdint>
#include <vector>

namespace velmar::mapgen {

// A map dictionary with a complete code tree: the symbol values in rank
// order and, per rank, the bits of its code from the root (bit 0 first).
struct GeneratedDictionary {
  std::vector<int16_t> symbols;
  std::vector<std::vector<uint8_t>> codes;  // codes[rank] = bits from the root
  std::vector<uint8_t> fileBytes;           // "dictionary040.cli" layout
};

class DictionaryGenerator {
 public:
  // count symbols: rank 0 is the terminator 0, then sprite ids 1, 2, ...
  // unless values are given. Lower ranks get shorter codes (weights fall
  // with the rank), so the tree is uneven like a real one.
  static GeneratedDictionary generate(int count);
  static GeneratedDictionary generate(const std::vector<int16_t>& symbols);
  // A file that announces count symbols and holds only the count.
  static std::vector<uint8_t> headerOnly(int count);
};

}  // namespace velmar::mapgen
