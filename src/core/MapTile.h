#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar {

// The sprite identifiers the server reported for one map cell, in arrival
// order; the first is the ground sprite. Up to three identifiers live in the
// tile itself (a ground and two items cover nearly every cell), so a map
// window of tiles is one allocation.
class MapTile {
 public:
  static constexpr size_t kInlineIds = 3;

  MapTile(int32_t x, int32_t y, int32_t floor) : x_(x), y_(y), floor_(floor) {}

  int32_t getX() const { return x_; }
  int32_t getY() const { return y_; }
  int32_t getFloor() const { return floor_; }
  // -1 while no identifier was added (check hasFirstId for id 65535 as -1).
  int32_t getFirstId() const { return count_ > 0 ? inline_[0] : -1; }
  bool hasFirstId() const { return count_ > 0; }

  // The first identifier added becomes the ground id, whatever its value:
  // sprite id 65535 reaches us as the 16-bit -1, so -1 cannot mean "none"
  // here. Every later one goes to the second list.
  void addTileId(int32_t id, const char* caller = __builtin_FUNCTION()) {
    if (traceChanges) trace(id, caller);
    place(id);
  }
  // The same for an identifier read back from the local map cache.
  void addShortTileId(int16_t id) { place(id); }

  // Every identifier in arrival order, without building a list.
  size_t idCount() const { return count_; }
  int32_t idAt(size_t index) const { return index < kInlineIds ? inline_[index] : more_[index - kInlineIds]; }

  // A new list: the first identifier when set, then the later ones in order.
  std::vector<int32_t> getTileIds() const;
  // Layer 0 is the first identifier; layer 2 the last of the later ones
  // (layers 1 and 3 are never filled); -1 when empty or for any other layer.
  int32_t getLayerTopId(int layer) const;

  // Prints every addTileId with its caller when on. Debug aid, off unless set.
  bool traceChanges = false;

 private:
  void place(int32_t id) {
    if (count_ < kInlineIds) {
      inline_[count_] = id;
    } else {
      more_.push_back(id);
    }
    ++count_;
  }
  void trace(int32_t id, const char* caller) const;

  int32_t x_;
  int32_t y_;
  int32_t floor_;
  uint32_t count_ = 0;
  std::array<int32_t, kInlineIds> inline_{};
  std::vector<int32_t> more_;
};

}  // namespace velmar
