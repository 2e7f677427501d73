#pragma once

#include <array>

#include "framework/graphics/Vector3.h"

namespace fw {

class Affine2;

// A 4x4 matrix stored column-major, as GL takes it: val[column * 4 + row].
// translate, scale and rotate post-multiply (M = M * T), so they act on
// points before the transforms already in the matrix.
class Matrix4 {
 public:
  static constexpr int M00 = 0, M10 = 1, M20 = 2, M30 = 3;
  static constexpr int M01 = 4, M11 = 5, M21 = 6, M31 = 7;
  static constexpr int M02 = 8, M12 = 9, M22 = 10, M32 = 11;
  static constexpr int M03 = 12, M13 = 13, M23 = 14, M33 = 15;

  Matrix4() { idt(); }
  explicit Matrix4(const std::array<float, 16>& values) : val(values) {}

  Matrix4& idt();
  Matrix4& set(const Matrix4& other) { val = other.val; return *this; }
  // The 2D affine transform as a 4x4 matrix (z untouched).
  Matrix4& set(const Affine2& affine);
  Matrix4& setToOrtho(float left, float right, float bottom, float top, float near, float far);
  Matrix4& setToOrtho2D(float x, float y, float width, float height) { return setToOrtho(x, x + width, y, y + height, 0, 1); }
  Matrix4& setToOrtho2D(float x, float y, float width, float height, float near, float far) {
    return setToOrtho(x, x + width, y, y + height, near, far);
  }
  Matrix4& setToTranslation(float x, float y, float z);
  Matrix4& setToScaling(float x, float y, float z);
  // Rotation about the z axis, counter-clockwise in a y-up frame.
  Matrix4& setToRotationZ(float degrees);
  // A view matrix looking from position along direction with the given up.
  Matrix4& setToLookAt(const Vector3& position, const Vector3& target, const Vector3& up);

  Matrix4& translate(float x, float y, float z);
  Matrix4& scale(float x, float y, float z);
  Matrix4& rotateZ(float degrees);
  // this = this * other
  Matrix4& mul(const Matrix4& other);
  // this = other * this
  Matrix4& mulLeft(const Matrix4& other);
  // Inverts in place. False (and unchanged) when the matrix is singular.
  bool inv();
  float det() const;

  Vector3 getTranslation() const { return {val[M03], val[M13], val[M23]}; }
  float getScaleX() const;
  float getScaleY() const;
  const float* data() const { return val.data(); }
  bool operator==(const Matrix4& other) const { return val == other.val; }

  std::array<float, 16> val{};
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 result(a);
  result.mul(b);
  return result;
}

}  // namespace fw
