#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "core/MapTile.h"
#include "core/TilePosition.h"
#include "net/dispatch/GameScreenPort.h"
#include "world/WorldMaps.h"

namespace velmar {

// Every map position this character has seen, with the palette index that
// colours it. An entry, once made, never changes by exploring or merging.
// Render thread only.
//
// Kept in squares of 8 x 8 cells of one floor: a bit per cell says whether
// it is explored, a byte holds its index. Exploring fills whole areas, so a
// square is one lookup for up to 64 positions, and a file read back is
// mostly sequential writes. Indexes outside 0 to 255 (which paint colour 0)
// are kept as 0, as they would be painted.
class ExplorationMap {
 public:
  struct Entry {
    TilePosition position;
    int index;
    bool operator==(const Entry& other) const = default;
  };
  // The minimap colour of a tile sprite, -1 for none or an unknown sprite.
  using ColourLookup = std::function<int(int spriteId)>;

 private:
  static constexpr int kSquareShift = 3;
  static constexpr int kSquareSide = 1 << kSquareShift;
  struct SquareKey {
    int32_t column;
    int32_t row;
    int32_t floor;
    bool operator==(const SquareKey& other) const = default;
  };
  struct Square {
    SquareKey key;
    uint64_t explored = 0;  // bit (y & 7) * 8 + (x & 7)
    std::array<uint8_t, kSquareSide * kSquareSide> index{};
  };

 public:
  // Walks the entries square by square; the order means nothing.
  class EntryIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = Entry;
    using pointer = void;

    EntryIterator() = default;
    Entry operator*() const {
      const int cell = std::countr_zero(left_);
      const SquareKey& key = square_->key;
      return Entry{TilePosition(key.column * kSquareSide + (cell & (kSquareSide - 1)),
                                key.row * kSquareSide + (cell >> kSquareShift), key.floor),
                   square_->index[static_cast<size_t>(cell)]};
    }
    EntryIterator& operator++() {
      left_ &= left_ - 1;
      if (left_ == 0) {
        ++square_;
        settle();
      }
      return *this;
    }
    EntryIterator operator++(int) {
      EntryIterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const EntryIterator& other) const { return square_ == other.square_ && left_ == other.left_; }

   private:
    friend class ExplorationMap;
    EntryIterator(const Square* square, const Square* end) : square_(square), end_(end) { settle(); }
    void settle() {
      for (; square_ != end_; ++square_) {
        if ((left_ = square_->explored) != 0) return;
      }
      left_ = 0;
    }
    const Square* square_ = nullptr;
    const Square* end_ = nullptr;
    uint64_t left_ = 0;
  };

  class EntryRange {
   public:
    EntryIterator begin() const { return EntryIterator(first_, last_); }
    EntryIterator end() const { return EntryIterator(last_, last_); }

   private:
    friend class ExplorationMap;
    EntryRange(const Square* first, const Square* last) : first_(first), last_(last) {}
    const Square* first_;
    const Square* last_;
  };

  // Without a lookup the tile catalogue's sprites are asked.
  explicit ExplorationMap(ColourLookup lookup = {});

  // The top-most id of the tile with a minimap colour gives the index; 0
  // when none has one.
  int paletteIndexForTile(const MapTile& tile) const;
  // For server-sent positions: 0 for ids of 0 or less, unknown sprites and
  // sprites without colour.
  int paletteIndexForSprite(int spriteId) const;

  // Records the tiles of the map within radius steps along x and y of the
  // player that are not explored yet. Returns how many were recorded.
  int exploreAround(const WorldTileMap& tiles, int playerX, int playerY, int floor, int radius);
  // Records every server position not explored yet; returns how many.
  int merge(const PositionMap& tiles);

  std::optional<int> indexAt(int x, int y, int floor) const;
  bool contains(int x, int y, int floor) const { return indexAt(x, y, floor).has_value(); }
  // Keeps an existing entry; true when the position was new.
  bool record(const TilePosition& position, int index);
  // The stored file's records: x and y (unsigned 16-bit, little-endian),
  // floor and palette index (a byte each).
  static constexpr size_t kPackedRecordSize = 6;
  // record for each of count packed records in order (a file read back;
  // repeats keep the first); returns how many were new.
  size_t recordPacked(const uint8_t* records, size_t count);
  void clear();
  size_t size() const { return size_; }
  EntryRange entries() const { return EntryRange(squares_.data(), squares_.data() + squares_.size()); }
  // Room for about count entries explored area by area.
  void reserve(size_t count);

  // Moves on with every growth and every clear, so copies of the map (the
  // world map's floor cache) know when they are stale.
  uint64_t generation() const { return generation_; }

 private:
  class Recorder;

  // One slot of the open-addressed index over squares_: the key's hash and
  // the square's number + 1 (0: free).
  struct Slot {
    uint32_t hash = 0;
    uint32_t square = 0;
  };

  static int cellOf(int32_t x, int32_t y) {
    return ((y & (kSquareSide - 1)) << kSquareShift) | (x & (kSquareSide - 1));
  }
  static uint8_t storedIndex(int index) { return index >= 0 && index <= 0xFF ? static_cast<uint8_t>(index) : 0; }
  static uint32_t hashOf(const SquareKey& key);
  const Square* findSquare(const SquareKey& key) const;
  // The square of the key, made (empty) when there is none.
  Square& squareFor(SquareKey key);
  // Keeps the index at most half full for count squares.
  void growFor(size_t count);
  void place(uint32_t hash, uint32_t squareNumber);

  int colourOf(int spriteId) const;

  ColourLookup lookup_;
  std::vector<Square> squares_;
  std::vector<Slot> slots_;
  size_t size_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace velmar
