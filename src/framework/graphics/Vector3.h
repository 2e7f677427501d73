/*
 * Holds three floats for 3D points and directions, with chained in-place changes and arithmetic
 * operators that return new values. mul and prj also overwrite the vector, so copy it first if the
 * old point is still needed.
 */
#pragma once

#include <cmath>

namespace fw {

// A forward declaration is enough, as mul and prj take the matrix by reference.
class Matrix4;

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  Vector3& set(float vx, float vy, float vz) { x = vx; y = vy; z = vz; return *this; }
  Vector3& add(float vx, float vy, float vz) { x += vx; y += vy; z += vz; return *this; }
  Vector3& add(const Vector3& v) { return add(v.x, v.y, v.z); }
  Vector3& sub(float vx, float vy, float vz) { x -= vx; y -= vy; z -= vz; return *this; }
  Vector3& sub(const Vector3& v) { return sub(v.x, v.y, v.z); }
  Vector3& scl(float s) { x *= s; y *= s; z *= s; return *this; }
  float len() const { return std::sqrt(x * x + y * y + z * z); }
  float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
  // Follows the right-hand rule: (1, 0, 0) crs (0, 1, 0) is (0, 0, 1), and swapping the two flips
  // the sign.
  Vector3 crs(const Vector3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
  Vector3& nor() {
    float l = len();
    // A zero vector is left as it is.
    if (l != 0) { x /= l; y /= l; z /= l; }
    return *this;
  }
  // This point times the matrix (w taken as 1, no perspective divide).
  Vector3& mul(const Matrix4& m);
  // This point times the matrix with the perspective divide.
  Vector3& prj(const Matrix4& m);

  Vector3 operator+(const Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
  Vector3 operator-(const Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
  bool operator==(const Vector3&) const = default;
};

}  // namespace fw
