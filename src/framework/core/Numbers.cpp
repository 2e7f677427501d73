/*
 * Converts between numbers and text and does integer arithmetic with a defined result at the
 * limits. The rounding functions go through the saturating conversions, while the wrapping ones
 * compute in unsigned integers. Printing and parsing each rest on one template that serves several
 * number types, built on to_chars and from_chars, which ignore the locale.
 */
#include "framework/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fw {

int32_t Numbers::toIntSaturating(double value) {
  if (std::isnan(value)) return 0;
  // Both limits are tested before the cast, because casting a double that doesn't fit the integer
  // is undefined. In between, the cast truncates toward zero: -2.7 gives -2.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t Numbers::toLongSaturating(double value) {
  if (std::isnan(value)) return 0;
  // A double can't hold 2^63 - 1, so this literal rounds to 2^63, the first value that no longer
  // fits; hence >= and not >.
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Adding a half and taking the floor sends ties upward on both sides of zero: -2.5 becomes
// floor(-2.0) = -2, where std::round would give -3.
int32_t Numbers::roundHalfUp(double value) { return toIntSaturating(std::floor(value + 0.5)); }

int64_t Numbers::roundHalfUpLong(double value) { return toLongSaturating(std::floor(value + 0.5)); }

int32_t Numbers::wrapAdd(int32_t a, int32_t b) {
  // Signed overflow is undefined, unsigned arithmetic wraps modulo 2^32: 2147483647 + 1 becomes
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Numbers::wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t Numbers::wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

namespace {

// Turns the shortest scientific digits ("3.5e-01") into the fixed or
// scientific form used by the stored settings.
template <typename T>
std::string toJavaText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Zero compares equal to negative zero, so the sign has to be read from the sign bit.
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back to the same value of type
  // T. Widening a float to double first would bring out extra digits for 0.35f.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string sci(buffer, result.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  auto ePos = sci.find('e');
  std::string mantissa = sci.substr(0, ePos);
  // Reads the signed exponent after the 'e'; for "3.5e-01" that is -1, with the digits collected
  // below as "35".
  int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  T magnitude = negative ? -value : value;
  if (magnitude >= T(1e-3) && magnitude < T(1e7)) {
    if (exponent >= 0) {
      // The integer part takes exponent + 1 digits, padded with zeros if there are fewer. 123.5
      // has digits "1235" and exponent 2, giving "123" and "5"; 1200 has "12" and 3, giving "1200"
      // and "0".
      std::string intPart = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
      while (static_cast<int>(intPart.size()) < exponent + 1) intPart += '0';
      std::string frac = digits.size() > static_cast<size_t>(exponent + 1) ? digits.substr(exponent + 1) : "0";
      text = intPart + "." + frac;
    } else {
      // For 0.035 the digits are "35" and the exponent is -2, so one zero goes in between: "0." +
      // "0" + "35".
      text = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    std::string frac = digits.size() > 1 ? digits.substr(1) : "0";
    text = digits.substr(0, 1) + "." + frac + "E" + std::to_string(exponent);
  }
  return negative ? "-" + text : text;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// from_chars reads integers and floating values alike.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
  text = trim(text);
  // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12px" stops at 'p' and fails, as does "1.5" read as an
  // integer. On failure out keeps its old value.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

std::string Numbers::floatToString(float value) { return toJavaText(value); }
std::string Numbers::doubleToString(double value) { return toJavaText(value); }

bool Numbers::parseInt(std::string_view text, int32_t& out) { return parseNumber(text, out); }
bool Numbers::parseLong(std::string_view text, int64_t& out) { return parseNumber(text, out); }
bool Numbers::parseFloat(std::string_view text, float& out) { return parseNumber(text, out); }
bool Numbers::parseDouble(std::string_view text, double& out) { return parseNumber(text, out); }

}  // namespace fw
