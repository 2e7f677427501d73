#pragma once

#include <algorithm>

namespace fw {

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct Rectangle {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rectangle() = default;
  constexpr Rectangle(float rx, float ry, float w, float h) : x(rx), y(ry), width(w), height(h) {}

  Rectangle& set(float rx, float ry, float w, float h) {
    x = rx; y = ry; width = w; height = h;
    return *this;
  }
  bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
  bool overlaps(const Rectangle& r) const {
    return x < r.x + r.width && x + width > r.x && y < r.y + r.height && y + height > r.y;
  }
  // The smallest rectangle holding both.
  Rectangle& merge(const Rectangle& r) {
    float minX = std::min(x, r.x), minY = std::min(y, r.y);
    float maxX = std::max(x + width, r.x + r.width), maxY = std::max(y + height, r.y + r.height);
    return set(minX, minY, maxX - minX, maxY - minY);
  }
  // The overlap of both; width or height 0 when they do not overlap.
  Rectangle intersection(const Rectangle& r) const {
    float minX = std::max(x, r.x), minY = std::max(y, r.y);
    float maxX = std::min(x + width, r.x + r.width), maxY = std::min(y + height, r.y + r.height);
    return Rectangle(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
  }
  float area() const { return width * height; }
  bool operator==(const Rectangle&) const = default;
};

}  // namespace fw
