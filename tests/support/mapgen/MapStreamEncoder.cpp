/*
 * Turns tile ids into a bit stream whose codes depend on what was coded before. Each value is
 * looked up in the current ranking, and its use changes that ranking, so a decoder must process
 * the same values in the same order and reset at the same points.
 */
#include "mapgen/MapStreamEncoder.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace velmar::mapgen {

MapStreamEncoder::MapStreamEncoder(const GeneratedDictionary& dictionary)
    : dictionary_(dictionary), ranking_(dictionary.symbols) {}

void MapStreamEncoder::resetRanking() { ranking_ = dictionary_.symbols; }

void MapStreamEncoder::putBit(int bit) {
  if (bitCount_ == 0) out_.push_back(0);
  // The bits 1, 0, 1 make the byte 0x05.
  if (bit) out_.back() = static_cast<uint8_t>(out_.back() | (1u << bitCount_));
  bitCount_ = (bitCount_ + 1) % 8;
}

void MapStreamEncoder::align() { bitCount_ = 0; }

void MapStreamEncoder::encodeValue(int value) {
  const int16_t wanted = static_cast<int16_t>(value);
  for (size_t rank = 0; rank < ranking_.size(); ++rank) {
    if (ranking_[rank] != wanted) continue;
    for (uint8_t bit : dictionary_.codes[rank]) putBit(bit);
    // Swapped only after coding: with ranking 0, 1, 2, the value 2 takes rank 2's code and leaves
    // 0, 2, 1.
    if (rank > 0) std::swap(ranking_[rank], ranking_[rank - 1]);
    return;
  }
  throw std::invalid_argument("value not in the dictionary: " + std::to_string(value));
}

void MapStreamEncoder::encodeTile(const std::vector<int>& ids) {
  for (int id : ids) {
    if (static_cast<int16_t>(id) == 0) throw std::invalid_argument("a tile id of 0 ends the tile");
    encodeValue(id);
  }
  encodeValue(0);
}

std::vector<uint8_t> MapStreamEncoder::take() {
  // Closes the open byte too, as the next bit must start a new one in the emptied buffer.
  align();
  return std::exchange(out_, {});
}

std::vector<uint8_t> MapStreamEncoder::window(const std::vector<std::vector<int>>& tilesRowMajor) {
  resetRanking();
  return tiles(tilesRowMajor);
}

std::vector<uint8_t> MapStreamEncoder::tiles(const std::vector<std::vector<int>>& list) {
  for (const auto& ids : list) encodeTile(ids);
  return take();
}

}  // namespace velmar::mapgen
