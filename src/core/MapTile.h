#pragma once

#include <cstdint>
#include <vector>

namespace velmar {

// The sprite identifiers the server reported for one map cell, in arrival
// order; the first is the ground sprite.
class MapTile {
 public:
  MapTile(int32_t x, int32_t y, int32_t floor) : x_(x), y_(y), floor_(floor) {}

  int32_t getX() const { return x_; }
  int32_t getY() const { return y_; }
  int32_t getFloor() const { return floor_; }
  // -1 while no identifier was added (check hasFirstId for id 65535 as -1).
  int32_t getFirstId() const { return firstId_; }
  bool hasFirstId() const { return hasFirstId_; }

  // The first identifier added becomes the ground id, whatever its value:
  // sprite id 65535 reaches us as the 16-bit -1, so -1 cannot mean "none"
  // here. Every later one goes to the second list.
  void addTileId(int32_t id, const char* caller = __builtin_FUNCTION());
  // The same for an identifier read back from the local map cache.
  void addShortTileId(int16_t id);

  // A new list: the first identifier when set, then the three lists in order.
  std::vector<int32_t> getTileIds() const;
  // Layer 0 is the first identifier; layers 1 to 3 the last of their list;
  // -1 when empty or for any other layer.
  int32_t getLayerTopId(int layer) const;

  // Prints every addTileId with its caller when on. Debug aid, off unless set.
  bool traceChanges = false;

 private:
  void place(int32_t id);

  int32_t x_;
  int32_t y_;
  int32_t floor_;
  int32_t firstId_ = -1;
  bool hasFirstId_ = false;
  std::vector<int32_t> idList1_;
  std::vector<int32_t> idList2_;
  std::vector<int32_t> idList3_;
};

}  // namespace velmar
