#pragma once

#include <cstdint>
#include <vector>

#include "mapgen/DictionaryGenerator.h"

namespace velmar::mapgen {

// Codes sprite-id lists the way the game server does: each value by the
// code of its current rank, bits least significant first, the ranking
// promoting every used symbol by one. Keeps its own copy of the ranking.
class MapStreamEncoder {
 public:
  explicit MapStreamEncoder(const GeneratedDictionary& dictionary);

  // Back to the file's ranking (what a full window does on both sides).
  void resetRanking();
  // One tile: its ids then the terminator 0.
  void encodeTile(const std::vector<int>& ids);
  // Pads the current byte with zero bits.
  void align();
  // The bytes coded since the last take (aligned first).
  std::vector<uint8_t> take();

  // A full window, rows outer: resets, codes every tile, aligns.
  std::vector<uint8_t> window(const std::vector<std::vector<int>>& tilesRowMajor);
  // Tiles continuing the ranking, then aligned (strips, single tiles).
  std::vector<uint8_t> tiles(const std::vector<std::vector<int>>& tiles);

  const std::vector<int16_t>& ranking() const { return ranking_; }

 private:
  void putBit(int bit);
  void encodeValue(int value);

  const GeneratedDictionary& dictionary_;
  std::vector<int16_t> ranking_;
  std::vector<uint8_t> out_;
  int bitCount_ = 0;  // bits used in the last byte (0: none open)
};

}  // namespace velmar::mapgen
