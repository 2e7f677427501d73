#pragma once

#include "framework/graphics/Vector2.h"

namespace fw {

class Matrix4;

// A 2D affine transform, the top two rows of a 3x3 matrix:
// | m00 m01 m02 |
// | m10 m11 m12 |
// Like Matrix4, translate/scale/rotate post-multiply.
class Affine2 {
 public:
  float m00 = 1, m01 = 0, m02 = 0;
  float m10 = 0, m11 = 1, m12 = 0;

  Affine2& idt();
  // Translation, then rotation, then scale applied to a point in that order
  // reversed: p' = T * R * S * p.
  Affine2& setToTrnRotScl(float x, float y, float degrees, float scaleX, float scaleY);
  Affine2& setToTranslation(float x, float y);
  // From the x/y part of a 4x4 matrix.
  Affine2& set(const Matrix4& matrix);
  Affine2& translate(float x, float y);
  Affine2& scale(float x, float y);
  Affine2& rotate(float degrees);
  // this = this * other
  Affine2& mul(const Affine2& other);
  // this = other * this
  Affine2& preMul(const Affine2& other);
  bool inv();
  float det() const { return m00 * m11 - m01 * m10; }
  void applyTo(Vector2& point) const;
  Vector2 apply(Vector2 point) const {
    applyTo(point);
    return point;
  }
  bool operator==(const Affine2&) const = default;
};

}  // namespace fw
