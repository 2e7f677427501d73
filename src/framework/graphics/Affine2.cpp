/*
 * Builds, combines, inverts and applies 2D affine transforms held as six floats, with an implied
 * third row of 0 0 1. The changing methods return the object itself, so calls can be chained,
 * except inv, which reports whether it succeeded.
 */
#include "framework/graphics/Affine2.h"

#include <cmath>

#include "framework/graphics/Matrix4.h"

namespace fw {

namespace {
constexpr float kDegreesToRadians = 0.017453292519943295f;
}

Affine2& Affine2::idt() {
  *this = Affine2();
  return *this;
}

Affine2& Affine2::setToTrnRotScl(float x, float y, float degrees, float scaleX, float scaleY) {
  m02 = x;
  m12 = y;
  // Without rotation the sine and cosine are skipped, which keeps the off-diagonal terms exactly
  // 0.
  if (degrees == 0) {
    m00 = scaleX;
    m01 = 0;
    m10 = 0;
    m11 = scaleY;
  } else {
    float s = std::sin(degrees * kDegreesToRadians), c = std::cos(degrees * kDegreesToRadians);
    m00 = c * scaleX;
    m01 = -s * scaleY;
    m10 = s * scaleX;
    m11 = c * scaleY;
  }
  return *this;
}

Affine2& Affine2::setToTranslation(float x, float y) {
  idt();
  m02 = x;
  m12 = y;
  return *this;
}

Affine2& Affine2::set(const Matrix4& m) {
  m00 = m.val[Matrix4::M00];
  m01 = m.val[Matrix4::M01];
  // The translation sits in the fourth column of a 4x4 matrix; the z column is skipped.
  m02 = m.val[Matrix4::M03];
  m10 = m.val[Matrix4::M10];
  m11 = m.val[Matrix4::M11];
  m12 = m.val[Matrix4::M13];
  return *this;
}

Affine2& Affine2::translate(float x, float y) {
  // The offset passes through the existing transform: after scale(2, 3), translate(5, 1) adds 10
  // to m02 and 3 to m12.
  m02 += m00 * x + m01 * y;
  m12 += m10 * x + m11 * y;
  return *this;
}

Affine2& Affine2::scale(float x, float y) {
  m00 *= x;
  m01 *= y;
  m10 *= x;
  m11 *= y;
  return *this;
}

Affine2& Affine2::rotate(float degrees) {
  if (degrees == 0) return *this;
  Affine2 r;
  r.setToTrnRotScl(0, 0, degrees, 1, 1);
  return mul(r);
}

Affine2& Affine2::mul(const Affine2& o) {
  // Collected apart, since each product needs the old values and o may be this very object.
  Affine2 r;
  r.m00 = m00 * o.m00 + m01 * o.m10;
  r.m01 = m00 * o.m01 + m01 * o.m11;
  r.m02 = m00 * o.m02 + m01 * o.m12 + m02;
  r.m10 = m10 * o.m00 + m11 * o.m10;
  r.m11 = m10 * o.m01 + m11 * o.m11;
  r.m12 = m10 * o.m02 + m11 * o.m12 + m12;
  *this = r;
  return *this;
}

Affine2& Affine2::preMul(const Affine2& o) {
  Affine2 copy = o;
  copy.mul(*this);
  *this = copy;
  return *this;
}

bool Affine2::inv() {
  float d = det();
  // A transform without a usable inverse is left unchanged.
  if (d == 0 || !std::isfinite(d)) return false;
  float id = 1 / d;
  Affine2 r;
  r.m00 = m11 * id;
  r.m01 = -m01 * id;
  r.m02 = (m01 * m12 - m11 * m02) * id;
  r.m10 = -m10 * id;
  r.m11 = m00 * id;
  r.m12 = (m10 * m02 - m00 * m12) * id;
  *this = r;
  return true;
}

void Affine2::applyTo(Vector2& p) const {
  // Both results are computed before p is overwritten, because y needs the old p.x.
  float x = m00 * p.x + m01 * p.y + m02;
  float y = m10 * p.x + m11 * p.y + m12;
  p.set(x, y);
}

}  // namespace fw
