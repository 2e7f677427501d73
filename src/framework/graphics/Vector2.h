/*
 * A plain pair of floats for 2D points and directions. The named mutators change the vector in
 * place and return it so calls can be chained, while the arithmetic operators leave it alone and
 * give a new value.
 */
#pragma once

#include <cmath>

namespace fw {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float vx, float vy) : x(vx), y(vy) {}

  Vector2& set(float vx, float vy) { x = vx; y = vy; return *this; }
  Vector2& add(float vx, float vy) { x += vx; y += vy; return *this; }
  Vector2& sub(float vx, float vy) { x -= vx; y -= vy; return *this; }
  Vector2& scl(float s) { x *= s; y *= s; return *this; }
  Vector2& scl(float sx, float sy) { x *= sx; y *= sy; return *this; }
  float len() const { return std::sqrt(x * x + y * y); }
  float len2() const { return x * x + y * y; }
  float dst(float vx, float vy) const { return std::sqrt((vx - x) * (vx - x) + (vy - y) * (vy - y)); }
  float dst(const Vector2& v) const { return dst(v.x, v.y); }
  float dot(const Vector2& v) const { return x * v.x + y * v.y; }
  float crs(const Vector2& v) const { return x * v.y - y * v.x; }
  Vector2& nor() {
    float l = len();
    // A zero vector stays zero instead of dividing by zero.
    if (l != 0) { x /= l; y /= l; }
    return *this;
  }
  // Angle from the x axis in degrees, 0..360.
  float angleDeg() const {
    float angle = std::atan2(y, x) * 57.29577951308232f;
    // atan2 gives -180 to 180, so (0, -1) comes out as -90 and becomes 270.
    return angle < 0 ? angle + 360 : angle;
  }
  Vector2& rotateDeg(float degrees) {
    float rad = degrees * 0.017453292519943295f;
    float c = std::cos(rad), s = std::sin(rad);
    // Held apart because the next line still needs the old x. Turning (1, 0) by 90 gives about (0,
    // 1).
    float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    return *this;
  }

  Vector2 operator+(const Vector2& v) const { return {x + v.x, y + v.y}; }
  Vector2 operator-(const Vector2& v) const { return {x - v.x, y - v.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vector2&) const = default;
};

}  // namespace fw
