#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// The arithmetic the client's formats and wire rely on, defined where C++
// leaves it undefined: saturating float to int, wrapping 32-bit integers,
// rounding halves upward, and the shortest text that reads back to a float.
class Numbers {
 public:
  // NaN gives 0; values beyond the range give the nearest limit.
  static int32_t toIntSaturating(double value);
  static int64_t toLongSaturating(double value);
  // Nearest integer, halves upward (2.5 -> 3, -2.5 -> -2); saturating.
  static int32_t roundHalfUp(double value);
  static int64_t roundHalfUpLong(double value);

  static int32_t wrapAdd(int32_t a, int32_t b);
  static int32_t wrapSub(int32_t a, int32_t b);
  static int32_t wrapMul(int32_t a, int32_t b);

  // Shortest round-trip text, always with a fraction: 0.35f -> "0.35", 2 -> "2.0",
  // 1e7 -> "1.0E7", 1e-4 -> "1.0E-4", NaN -> "NaN", infinities -> "Infinity"/"-Infinity".
  static std::string floatToString(float value);
  static std::string doubleToString(double value);

  // Parses a decimal integer (optional sign, digits only, surrounding blanks
  // trimmed). False on anything else or overflow.
  static bool parseInt(std::string_view text, int32_t& out);
  static bool parseLong(std::string_view text, int64_t& out);
  // Parses a decimal float ("1", "0.35", "-2.5e3"). False on anything else.
  static bool parseFloat(std::string_view text, float& out);
  static bool parseDouble(std::string_view text, double& out);
};

}  // namespace fw
