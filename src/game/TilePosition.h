/*
 * Value type for a map tile that can key ordered and hashed containers, since equality, order and
 * hash read the same three fields.
 */
#pragma once

#include <cstddef>
#include <functional>

namespace velmar {

// An immutable map position: x, y and floor.
class TilePosition {
 public:
  TilePosition(int x, int y, int floor) : x_(x), y_(y), floor_(floor) {}

  int getX() const { return x_; }
  int getY() const { return y_; }
  int getFloor() const { return floor_; }

  bool operator==(const TilePosition& other) const = default;
  bool operator<(const TilePosition& other) const {
    if (x_ != other.x_) return x_ < other.x_;
    if (y_ != other.y_) return y_ < other.y_;
    return floor_ < other.floor_;
  }
  // Position (2,3,1) gives 1922 + 93 + 1 = 2016. Different positions may collide: (0,1,0) and
  // (0,0,31) both give 31.
  int hashCode() const { return x_ * 961 + y_ * 31 + floor_; }

 private:
  int x_;
  int y_;
  int floor_;
};

struct TilePositionHash {
  size_t operator()(const TilePosition& p) const { return std::hash<int>()(p.hashCode()); }
};

}  // namespace velmar
