/*
 * Wraps a plain function pointer as a small value that turns progress into an eased fraction; the
 * stock curves are defined after the class, because its type is incomplete until then.
 */
#pragma once

namespace fw {

// A curve over 0..1 used by animations and actions.
class Interpolation {
 public:
  using Function = float (*)(float);

  constexpr explicit Interpolation(Function function) : function_(function) {}

  float apply(float a) const { return function_(a); }
  // a is not clamped before it reaches the curve. With pow2In, apply(10, 20, 0.5) gives 10 + 10 *
  // 0.25 = 12.5.
  float apply(float start, float end, float a) const { return start + (end - start) * function_(a); }
  // Compares function addresses, so separately written functions with the same formula do not
  // count as equal.
  bool operator==(const Interpolation& other) const { return function_ == other.function_; }

  static const Interpolation linear;
  // 3t^2 - 2t^3
  static const Interpolation smooth;
  // smooth applied twice
  static const Interpolation smooth2;
  static const Interpolation pow2In;
  static const Interpolation pow2Out;

 private:
  Function function_;
};

inline constexpr Interpolation Interpolation::linear{[](float a) { return a; }};
inline constexpr Interpolation Interpolation::smooth{[](float a) { return a * a * (3 - 2 * a); }};
inline constexpr Interpolation Interpolation::smooth2{[](float a) {
  a = a * a * (3 - 2 * a);
  return a * a * (3 - 2 * a);
}};
inline constexpr Interpolation Interpolation::pow2In{[](float a) { return a * a; }};
inline constexpr Interpolation Interpolation::pow2Out{[](float a) { return 1 - (1 - a) * (1 - a); }};

}  // namespace fw
