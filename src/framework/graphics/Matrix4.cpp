/*
 * Builds, combines and inverts 4x4 transforms and applies them to 3D points. The setTo functions
 * start from the identity and overwrite just the entries they need; translate, scale and rotateZ
 * build such a matrix in a temporary and pass it to mul. Products and inverses are computed in a
 * separate array and then stored in val, so the inputs stay intact while they are read.
 * Determinant and inverse share one set of 2x2 minors.
 */
#include "framework/graphics/Matrix4.h"

#include <cmath>

#include "framework/graphics/Affine2.h"

namespace fw {

namespace {

using Values = std::array<float, 16>;

// result = a * b, both column-major.
Values multiply(const Values& a, const Values& b) {
  // The product is gathered in its own array because mul and mulLeft assign it back to a matrix
  // that is also an operand.
  Values r{};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  }
  return r;
}

// The 2x2 minors of the top two and bottom two rows (column-major m), shared
// by the determinant (Laplace expansion) and the inverse.
struct Minors {
  // s comes from rows 0 and 1, c from rows 2 and 3. The suffixes 0 to 5 stand for the column pairs
  // 01, 02, 03, 12, 13 and 23 in both sets.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;

  explicit Minors(const float* m)
      : s0(m[0] * m[5] - m[4] * m[1]),
        s1(m[0] * m[9] - m[8] * m[1]),
        s2(m[0] * m[13] - m[12] * m[1]),
        s3(m[4] * m[9] - m[8] * m[5]),
        s4(m[4] * m[13] - m[12] * m[5]),
        s5(m[8] * m[13] - m[12] * m[9]),
        c0(m[2] * m[7] - m[6] * m[3]),
        c1(m[2] * m[11] - m[10] * m[3]),
        c2(m[2] * m[15] - m[14] * m[3]),
        c3(m[6] * m[11] - m[10] * m[7]),
        c4(m[6] * m[15] - m[14] * m[7]),
        c5(m[10] * m[15] - m[14] * m[11]) {}

  // Each s is paired with the c of the two other columns, hence the opposite suffixes. For a
  // scaling by 2, 3, 4 only s0 = 6 and c5 = 4 are non-zero, giving 24.
  float det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

constexpr float kDegreesToRadians = 0.017453292519943295f;

}  // namespace

Matrix4& Matrix4::idt() {
  val.fill(0);
  val[M00] = val[M11] = val[M22] = val[M33] = 1;
  return *this;
}

Matrix4& Matrix4::set(const Affine2& a) {
  idt();
  val[M00] = a.m00;
  val[M01] = a.m01;
  // The affine's third column is its translation, which belongs in the fourth column here; the
  // third is left to z.
  val[M03] = a.m02;
  val[M10] = a.m10;
  val[M11] = a.m11;
  val[M13] = a.m12;
  return *this;
}

// Maps left..right and bottom..top to -1..1, and z from -near to -far to -1..1. With left 0 and
// right 800, M00 is 0.0025 and M03 is -1, so x = 400 lands on 0. The two bounds of each pair must
// differ, since their difference is a divisor.
Matrix4& Matrix4::setToOrtho(float left, float right, float bottom, float top, float near, float far) {
  idt();
  val[M00] = 2 / (right - left);
  val[M11] = 2 / (top - bottom);
  val[M22] = -2 / (far - near);
  val[M03] = -(right + left) / (right - left);
  val[M13] = -(top + bottom) / (top - bottom);
  val[M23] = -(far + near) / (far - near);
  return *this;
}

Matrix4& Matrix4::setToTranslation(float x, float y, float z) {
  idt();
  val[M03] = x;
  val[M13] = y;
  val[M23] = z;
  return *this;
}

Matrix4& Matrix4::setToScaling(float x, float y, float z) {
  idt();
  val[M00] = x;
  val[M11] = y;
  val[M22] = z;
  return *this;
}

Matrix4& Matrix4::setToRotationZ(float degrees) {
  idt();
  float c = std::cos(degrees * kDegreesToRadians), s = std::sin(degrees * kDegreesToRadians);
  val[M00] = c;
  val[M01] = -s;
  val[M10] = s;
  val[M11] = c;
  return *this;
}

Matrix4& Matrix4::setToLookAt(const Vector3& position, const Vector3& target, const Vector3& up) {
  Vector3 forward = target - position;
  forward.nor();
  // position must differ from target and up must not be parallel to the view direction, or this
  // cross product has no length and gives no direction.
  Vector3 right = forward.crs(up);
  right.nor();
  // Recomputed from the other two axes, so the given up need not be perpendicular to the view
  // direction.
  Vector3 upward = right.crs(forward);
  upward.nor();
  idt();
  val[M00] = right.x;
  val[M01] = right.y;
  val[M02] = right.z;
  val[M10] = upward.x;
  val[M11] = upward.y;
  val[M12] = upward.z;
  // The third row is the negated forward axis, so points in front of the viewer get a negative z.
  val[M20] = -forward.x;
  val[M21] = -forward.y;
  val[M22] = -forward.z;
  Matrix4 translation;
  translation.setToTranslation(-position.x, -position.y, -position.z);
  // The translation is on the right so that it acts first: position moves to the origin, then the
  // axes turn.
  return mul(translation);
}

Matrix4& Matrix4::translate(float x, float y, float z) {
  Matrix4 t;
  t.setToTranslation(x, y, z);
  return mul(t);
}

Matrix4& Matrix4::scale(float x, float y, float z) {
  Matrix4 s;
  s.setToScaling(x, y, z);
  return mul(s);
}

Matrix4& Matrix4::rotateZ(float degrees) {
  if (degrees == 0) return *this;
  Matrix4 r;
  r.setToRotationZ(degrees);
  return mul(r);
}

Matrix4& Matrix4::mul(const Matrix4& other) {
  val = multiply(val, other.val);
  return *this;
}

Matrix4& Matrix4::mulLeft(const Matrix4& other) {
  val = multiply(other.val, val);
  return *this;
}

float Matrix4::det() const { return Minors(val.data()).det(); }

bool Matrix4::inv() {
  const float* m = val.data();
  const Minors minors(m);
  // These names bind by position, so they must follow the declaration order of the fields in
  // Minors.
  const auto& [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = minors;
  float d = minors.det();
  // isfinite also catches NaN, which the comparison with 0 lets through, and a determinant that
  // overflowed. val has not been touched at this point.
  if (d == 0 || !std::isfinite(d)) return false;
  float id = 1 / d;
  auto a = [m](int row, int col) { return m[col * 4 + row]; };
  Values r{};
  auto b = [&r](int row, int col) -> float& { return r[col * 4 + row]; };
  // Each entry is a signed cofactor, transposed and divided by the determinant. Columns 0 and 1 of
  // the result use the c minors, columns 2 and 3 the s minors.
  b(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * id;
  b(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * id;
  b(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * id;
  b(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * id;
  b(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * id;
  b(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * id;
  b(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * id;
  b(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * id;
  b(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * id;
  b(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * id;
  b(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * id;
  b(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * id;
  b(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * id;
  b(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * id;
  b(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * id;
  b(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * id;
  val = r;
  return true;
}

// The length of the x axis column in the xy plane, so a turn about z does not change it and the
// sign is lost: a scale of -2 reads as 2.
float Matrix4::getScaleX() const { return std::sqrt(val[M00] * val[M00] + val[M10] * val[M10]); }
float Matrix4::getScaleY() const { return std::sqrt(val[M01] * val[M01] + val[M11] * val[M11]); }

Vector3& Vector3::mul(const Matrix4& m) {
  const auto& v = m.val;
  // The point is taken with w = 1 and the bottom row is ignored; prj is the variant that divides
  // by w. Results wait in locals because every row needs the old x, y and z.
  float nx = x * v[Matrix4::M00] + y * v[Matrix4::M01] + z * v[Matrix4::M02] + v[Matrix4::M03];
  float ny = x * v[Matrix4::M10] + y * v[Matrix4::M11] + z * v[Matrix4::M12] + v[Matrix4::M13];
  float nz = x * v[Matrix4::M20] + y * v[Matrix4::M21] + z * v[Matrix4::M22] + v[Matrix4::M23];
  return set(nx, ny, nz);
}

Vector3& Vector3::prj(const Matrix4& m) {
  const auto& v = m.val;
  float w = x * v[Matrix4::M30] + y * v[Matrix4::M31] + z * v[Matrix4::M32] + v[Matrix4::M33];
  // A point whose w is 0 has no finite projection, and the division then yields infinities or NaN.
  float inv = 1 / w;
  float nx = (x * v[Matrix4::M00] + y * v[Matrix4::M01] + z * v[Matrix4::M02] + v[Matrix4::M03]) * inv;
  float ny = (x * v[Matrix4::M10] + y * v[Matrix4::M11] + z * v[Matrix4::M12] + v[Matrix4::M13]) * inv;
  float nz = (x * v[Matrix4::M20] + y * v[Matrix4::M21] + z * v[Matrix4::M22] + v[Matrix4::M23]) * inv;
  return set(nx, ny, nz);
}

}  // namespace fw
