#pragma once

#include <cstddef>
#include <cstdint>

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

// The per-cell maps' hash. hashCode() puts (x, y) and (x - 1, y + 31) on one
// value, so it is not used here: x, y and floor packed into 64 bits, distinct
// for x and y below 2^28 and floors below 16. The map's prime bucket count
// spreads it, and a step to a neighbour stays near in the bucket array.
struct TilePositionHash {
  size_t operator()(const TilePosition& p) const noexcept {
    return static_cast<size_t>((uint64_t{static_cast<uint32_t>(p.getX())} << 36) ^
                               (uint64_t{static_cast<uint32_t>(p.getY())} << 4) ^
                               uint64_t{static_cast<uint32_t>(p.getFloor())});
  }
};

}  // namespace velmar
