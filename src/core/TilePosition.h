#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmar {

// An immutable map position: x, y and floor. The key of every per-cell map.
class TilePosition final {
 public:
  TilePosition(int32_t x, int32_t y, int32_t floor) : x_(x), y_(y), floor_(floor) {}

  int32_t getX() const { return x_; }
  int32_t getY() const { return y_; }
  int32_t getFloor() const { return floor_; }

  bool operator==(const TilePosition& other) const = default;
  bool operator<(const TilePosition& other) const {
    if (x_ != other.x_) return x_ < other.x_;
    if (y_ != other.y_) return y_ < other.y_;
    return floor_ < other.floor_;
  }

  // x * 961 + y * 31 + floor, wrapping at 32 bits like the stored hashes
  // always did (computed unsigned, so overflow is defined).
  int32_t hashCode() const {
    uint32_t h = static_cast<uint32_t>(x_) * 961u + static_cast<uint32_t>(y_) * 31u + static_cast<uint32_t>(floor_);
    return static_cast<int32_t>(h);
  }

 private:
  int32_t x_;
  int32_t y_;
  int32_t floor_;
};

struct TilePositionHash {
  size_t operator()(const TilePosition& p) const { return std::hash<int32_t>()(p.hashCode()); }
};

}  // namespace velmar
