#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// A colour as four floats in 0..1. Operations clamp their results to 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  // From 0xRRGGBBAA.
  static constexpr Color fromRgba8888(uint32_t rgba) {
    return Color(byteToFloat(rgba >> 24), byteToFloat(rgba >> 16), byteToFloat(rgba >> 8), byteToFloat(rgba));
  }
  // From 0xRRGGBB, opaque.
  static constexpr Color fromRgb888(uint32_t rgb) {
    return Color(byteToFloat(rgb >> 16), byteToFloat(rgb >> 8), byteToFloat(rgb), 1.0f);
  }
  // "RRGGBB" or "RRGGBBAA", an optional leading '#'. Nullopt on anything else.
  static std::optional<Color> tryParseHex(std::string_view hex);
  // As tryParseHex but throws std::invalid_argument naming the text.
  static Color valueOf(std::string_view hex);

  uint32_t toRgba8888() const;
  uint32_t toRgb888() const;
  // Packed for vertex data: bytes R, G, B, A in memory order (0xAABBGGRR).
  uint32_t toPacked() const;
  static Color fromPacked(uint32_t packed);
  // "rrggbbaa" in lower-case hex.
  std::string toString() const;

  Color& set(float red, float green, float blue, float alpha);
  Color& clamp();
  Color& mul(const Color& other);
  Color& mul(float factor);
  Color& add(const Color& other);
  Color& lerp(const Color& target, float t);
  Color withAlpha(float alpha) const { return Color(r, g, b, alpha); }
  Color operator*(const Color& other) const;

  bool operator==(const Color& other) const = default;

  static constexpr float byteToFloat(uint32_t bits) { return static_cast<float>(bits & 0xFFu) / 255.0f; }

  static const Color WHITE, LIGHT_GRAY, GRAY, DARK_GRAY, BLACK, CLEAR;
  static const Color RED, GREEN, BLUE, YELLOW, ORANGE, CYAN, MAGENTA, PINK, PURPLE;
  static const Color GOLD, BROWN, LIME, NAVY, SKY, FOREST, ROYAL, SCARLET, CORAL, SALMON, MAROON, OLIVE, TEAL, TAN, FIREBRICK, GOLDENROD, SLATE, VIOLET, CHARTREUSE;
};

// The fixed table of colour names that text markup understands ("RED",
// "WHITE", ...). Look-ups ignore case.
class Colors {
 public:
  static std::optional<Color> get(std::string_view name);
};

}  // namespace fw
