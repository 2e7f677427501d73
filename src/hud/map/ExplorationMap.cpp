#include "hud/map/ExplorationMap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#include "assets/Assets.h"
#include "assets/TileLoader.h"
#include "assets/TileSprite.h"

namespace velmar {

// Records positions one after another, keeping the square of the last
// and its explored bits: neighbours share a square, so most positions
// need no lookup and no write but their index. Nothing else may touch the
// map while it records.
class ExplorationMap::Recorder {
 public:
  explicit Recorder(ExplorationMap& map) : map_(map) {}
  // What the map holds, with what this recorder has not handed back yet.
  bool contains(int32_t x, int32_t y, int32_t floor) const {
    if (square_ != nullptr && square_->key == SquareKey{x >> kSquareShift, y >> kSquareShift, floor}) {
      return (explored_ & (uint64_t{1} << cellOf(x, y))) != 0;
    }
    return map_.contains(x, y, floor);
  }
  bool record(int32_t x, int32_t y, int32_t floor, int index) {
    const SquareKey key{x >> kSquareShift, y >> kSquareShift, floor};
    if (square_ == nullptr || !(square_->key == key)) switchTo(key);
    const int cell = cellOf(x, y);
    const uint64_t bit = uint64_t{1} << cell;
    if ((explored_ & bit) != 0) return false;
    explored_ |= bit;
    square_->index[static_cast<size_t>(cell)] = storedIndex(index);
    ++recorded_;
    return true;
  }
  // Counts what was recorded into the map; returns how many.
  size_t finish() {
    if (square_ != nullptr) square_->explored = explored_;
    square_ = nullptr;
    const size_t recorded = recorded_;
    map_.size_ += recorded;
    if (recorded > 0) ++map_.generation_;
    recorded_ = 0;
    return recorded;
  }

 private:
  void switchTo(SquareKey key) {
    if (square_ != nullptr) square_->explored = explored_;
    square_ = &map_.squareFor(key);
    explored_ = square_->explored;
  }

  ExplorationMap& map_;
  Square* square_ = nullptr;
  uint64_t explored_ = 0;
  size_t recorded_ = 0;
};

ExplorationMap::ExplorationMap(ColourLookup lookup) : lookup_(std::move(lookup)) {}

uint32_t ExplorationMap::hashOf(const SquareKey& key) {
  // Column and row side by side, the floor spread over both, then mixed so
  // every bit of the slot number depends on all of them.
  uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(key.column)) << 32) | static_cast<uint32_t>(key.row);
  k ^= static_cast<uint64_t>(static_cast<uint32_t>(key.floor)) * 0x9E3779B97F4A7C15ull;
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  k *= 0xC4CEB9FE1A85EC53ull;
  k ^= k >> 33;
  return static_cast<uint32_t>(k);
}

const ExplorationMap::Square* ExplorationMap::findSquare(const SquareKey& key) const {
  if (slots_.empty()) return nullptr;
  const uint32_t hash = hashOf(key);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.square == 0) return nullptr;
    if (slot.hash == hash && squares_[slot.square - 1].key == key) return &squares_[slot.square - 1];
  }
}

ExplorationMap::Square& ExplorationMap::squareFor(SquareKey key) {
  growFor(squares_.size() + 1);
  const uint32_t hash = hashOf(key);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  for (; slots_[i].square != 0; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && squares_[slots_[i].square - 1].key == key) return squares_[slots_[i].square - 1];
  }
  squares_.push_back(Square{key});
  slots_[i] = Slot{hash, static_cast<uint32_t>(squares_.size())};
  return squares_.back();
}

void ExplorationMap::place(uint32_t hash, uint32_t squareNumber) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].square != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, squareNumber + 1};
}

void ExplorationMap::growFor(size_t count) {
  if (count * 2 <= slots_.size()) return;
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (count * 2 > size) size *= 2;
  slots_.assign(size, Slot{});
  for (size_t s = 0; s < squares_.size(); ++s) place(hashOf(squares_[s].key), static_cast<uint32_t>(s));
}

void ExplorationMap::reserve(size_t count) {
  const size_t squares = count / (kSquareSide * kSquareSide) + 1;
  squares_.reserve(squares);
  growFor(squares);
}

int ExplorationMap::colourOf(int spriteId) const {
  if (lookup_) return lookup_(spriteId);
  std::shared_ptr<TileLoader> loader = Assets::getTileLoader();
  if (!loader) return -1;
  const TileSprite* sprite = loader->getTileSprite(spriteId);
  return sprite ? sprite->getMinimapColor() : -1;
}

int ExplorationMap::paletteIndexForTile(const MapTile& tile) const {
  // Walked without building the id list: the last id is the top-most.
  for (size_t i = tile.idCount(); i-- > 0;) {
    const int colour = colourOf(tile.idAt(i));
    if (colour != -1) return colour;
  }
  return 0;
}

int ExplorationMap::paletteIndexForSprite(int spriteId) const {
  if (spriteId <= 0) return 0;
  try {
    const int colour = colourOf(spriteId);
    return colour == -1 ? 0 : colour;
  } catch (const std::exception&) {
    return 0;
  }
}

int ExplorationMap::exploreAround(const WorldTileMap& tiles, int playerX, int playerY, int floor, int radius) {
  if (tiles.empty()) return 0;
  Recorder recorder(*this);
  for (int dx = -radius; dx <= radius; ++dx) {
    for (int dy = -radius; dy <= radius; ++dy) {
      const int x = playerX + dx;
      const int y = playerY + dy;
      if (recorder.contains(x, y, floor)) continue;
      auto tile = tiles.find(TilePosition(x, y, floor));
      if (tile == tiles.end()) continue;
      recorder.record(x, y, floor, paletteIndexForTile(tile->second));
    }
  }
  return static_cast<int>(recorder.finish());
}

int ExplorationMap::merge(const PositionMap& tiles) {
  Recorder recorder(*this);
  for (const auto& [position, spriteId] : tiles) {
    if (recorder.contains(position.getX(), position.getY(), position.getFloor())) continue;
    recorder.record(position.getX(), position.getY(), position.getFloor(), paletteIndexForSprite(spriteId));
  }
  return static_cast<int>(recorder.finish());
}

std::optional<int> ExplorationMap::indexAt(int x, int y, int floor) const {
  const Square* square = findSquare(SquareKey{x >> kSquareShift, y >> kSquareShift, floor});
  if (square == nullptr) return std::nullopt;
  const int cell = cellOf(x, y);
  if ((square->explored & (uint64_t{1} << cell)) == 0) return std::nullopt;
  return square->index[static_cast<size_t>(cell)];
}

bool ExplorationMap::record(const TilePosition& position, int index) {
  Recorder recorder(*this);
  recorder.record(position.getX(), position.getY(), position.getFloor(), index);
  return recorder.finish() == 1;
}

namespace {

// Eight bytes from p, little-endian: one load where the machine is so.
uint64_t wordAt(const uint8_t* p) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = (word << 8) | p[i];
  }
  return word;
}

// The same of a last record's six bytes, reading nothing after them.
uint64_t lastWordAt(const uint8_t* p) {
  uint8_t bytes[8] = {};
  std::memcpy(bytes, p, ExplorationMap::kPackedRecordSize);
  return wordAt(bytes);
}

}  // namespace

size_t ExplorationMap::recordPacked(const uint8_t* records, size_t count) {
  // A record's x, y and floor are its first five bytes: with the low three
  // bits of x and of y cleared, they name its square, so one compare tells
  // a record of the square before it.
  constexpr uint64_t kSquareBits = 0xFF'FFF8'FFF8ull;
  static_assert(kSquareSide == 8, "the square bits clear three bits of x and y");
  Square* square = nullptr;
  uint64_t squareWord = ~uint64_t{0};
  uint64_t explored = 0;
  size_t recorded = 0;
  auto recordWord = [&](uint64_t word) {
    if ((word & kSquareBits) != squareWord) {
      if (square != nullptr) square->explored = explored;
      const auto x = static_cast<int32_t>(word & 0xFFFF);
      const auto y = static_cast<int32_t>((word >> 16) & 0xFFFF);
      square = &squareFor(SquareKey{x >> kSquareShift, y >> kSquareShift, static_cast<int32_t>((word >> 32) & 0xFF)});
      squareWord = word & kSquareBits;
      explored = square->explored;
    }
    const unsigned cell = static_cast<unsigned>(word & 7) | static_cast<unsigned>((word >> 13) & 0x38);
    const uint64_t bit = uint64_t{1} << cell;
    if ((explored & bit) != 0) return;
    explored |= bit;
    square->index[cell] = static_cast<uint8_t>(word >> 40);
    ++recorded;
  };
  if (count == 0) return 0;
  const uint8_t* p = records;
  // Every record but the last is read as a word that runs into the next.
  for (const uint8_t* last = records + (count - 1) * kPackedRecordSize; p != last; p += kPackedRecordSize) {
    recordWord(wordAt(p));
  }
  recordWord(lastWordAt(p));
  square->explored = explored;
  size_ += recorded;
  if (recorded > 0) ++generation_;
  return recorded;
}

void ExplorationMap::clear() {
  // The index keeps its size: a map read again is as large as before.
  squares_.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
  size_ = 0;
  ++generation_;
}

}  // namespace velmar
