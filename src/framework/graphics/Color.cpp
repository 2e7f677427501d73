/*
 * Converts colours between four floats, packed 32-bit integers and hex text, does arithmetic on
 * them and looks them up by name. Parsing gathers hex digits into an integer and hands it to the
 * constexpr converters in the header, while the way out rounds each channel to a byte and shifts
 * it into place. The mutating operations work on the channels in place, end in clamp and return
 * the same object, so they can be chained. The name table repeats the values of the constants, so
 * a change to one has to be made in the other too.
 */
#include "framework/graphics/Color.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace fw {

namespace {

float channel(uint32_t bits, int shift) { return static_cast<float>((bits >> shift) & 0xFFu) / 255.0f; }

uint32_t toByte(float value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

// Returns -1 for anything but a hex digit, which the parser takes as failure.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Drops at most one '#', so a second one fails as a digit. The length is checked before the loop,
// so at most eight digits of four bits each are shifted in and none is lost off the top. "#ff8000"
// leaves six digits, gives 0xff8000 and is read as opaque.
std::optional<Color> Color::tryParseHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  uint32_t bits = 0;
  for (char c : hex) {
    int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    bits = (bits << 4) | static_cast<uint32_t>(digit);
  }
  if (hex.size() == 6) return fromRgb888(bits);
  return fromRgba8888(bits);
}

Color Color::valueOf(std::string_view hex) {
  auto color = tryParseHex(hex);
  if (!color) throw std::invalid_argument("not a colour: \"" + std::string(hex) + "\"");
  return *color;
}

// toByte never exceeds 255, so no channel spills into its neighbour.
uint32_t Color::toRgba8888() const { return (toByte(r) << 24) | (toByte(g) << 16) | (toByte(b) << 8) | toByte(a); }

uint32_t Color::toRgb888() const { return (toByte(r) << 16) | (toByte(g) << 8) | toByte(b); }

// Red goes into the lowest byte, which a little-endian machine stores first. (1, 0.5, 0, 1) gives
// 0xff0080ff.
uint32_t Color::toPacked() const { return (toByte(a) << 24) | (toByte(b) << 16) | (toByte(g) << 8) | toByte(r); }

// Undoes toPacked, except that channels come back as multiples of 1/255.
Color Color::fromPacked(uint32_t packed) { return Color(channel(packed, 0), channel(packed, 8), channel(packed, 16), channel(packed, 24)); }

// Eight digits and the terminator fill the buffer exactly. %08x keeps leading zeros, so CLEAR
// gives "00000000" and valueOf can read the result back.
std::string Color::toString() const {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", toRgba8888());
  return text;
}

// Clamps its input, unlike the four-float constructor and withAlpha, which store what they are
// given.
Color& Color::set(float red, float green, float blue, float alpha) {
  r = red;
  g = green;
  b = blue;
  a = alpha;
  return clamp();
}

// A NaN channel fails v > 0 and becomes 0, so no NaN is left after this.
Color& Color::clamp() {
  auto c = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };
  r = c(r);
  g = c(g);
  b = c(b);
  a = c(a);
  return *this;
}

Color& Color::mul(const Color& o) {
  r *= o.r;
  g *= o.g;
  b *= o.b;
  a *= o.a;
  return clamp();
}

// Scales alpha as well as the colour channels, so halving an opaque colour also makes it half
// transparent.
Color& Color::mul(float f) {
  r *= f;
  g *= f;
  b *= f;
  a *= f;
  return clamp();
}

// Alpha is summed too: 0.75 + 0.5 is cut to 1.
Color& Color::add(const Color& o) {
  r += o.r;
  g += o.g;
  b += o.b;
  a += o.a;
  return clamp();
}

// p is not limited to 0..1: values outside it run past the target or away from it, and only the
// resulting channels are clamped. From 0.2 to 0.6, p = 0.5 gives 0.4 and p = 3 gives 1.4, cut to
// 1.
Color& Color::lerp(const Color& t, float p) {
  r += p * (t.r - r);
  g += p * (t.g - g);
  b += p * (t.b - b);
  a += p * (t.a - a);
  return clamp();
}

Color Color::operator*(const Color& other) const {
  Color result(*this);
  result.mul(other);
  return result;
}

// constinit makes the compiler reject an initialiser that needs run time, so these constants hold
// their values before any dynamic initialiser runs. It works because the constructor and
// fromRgba8888 are constexpr.
constinit const Color Color::WHITE = Color(1, 1, 1, 1);
constinit const Color Color::LIGHT_GRAY = Color::fromRgba8888(0xbfbfbfff);
constinit const Color Color::GRAY = Color::fromRgba8888(0x7f7f7fff);
constinit const Color Color::DARK_GRAY = Color::fromRgba8888(0x3f3f3fff);
constinit const Color Color::BLACK = Color(0, 0, 0, 1);
constinit const Color Color::CLEAR = Color(0, 0, 0, 0);
constinit const Color Color::RED = Color(1, 0, 0, 1);
constinit const Color Color::GREEN = Color(0, 1, 0, 1);
constinit const Color Color::BLUE = Color(0, 0, 1, 1);
constinit const Color Color::YELLOW = Color::fromRgba8888(0xffff00ff);
constinit const Color Color::ORANGE = Color::fromRgba8888(0xffa500ff);
constinit const Color Color::CYAN = Color(0, 1, 1, 1);
constinit const Color Color::MAGENTA = Color(1, 0, 1, 1);
constinit const Color Color::PINK = Color::fromRgba8888(0xff69b4ff);
constinit const Color Color::PURPLE = Color::fromRgba8888(0xa020f0ff);
constinit const Color Color::GOLD = Color::fromRgba8888(0xffd700ff);
constinit const Color Color::BROWN = Color::fromRgba8888(0x8b4513ff);
constinit const Color Color::LIME = Color::fromRgba8888(0x32cd32ff);
constinit const Color Color::NAVY = Color::fromRgba8888(0x000080ff);
constinit const Color Color::SKY = Color::fromRgba8888(0x87ceebff);
constinit const Color Color::FOREST = Color::fromRgba8888(0x228b22ff);
constinit const Color Color::ROYAL = Color::fromRgba8888(0x4169e1ff);
constinit const Color Color::SCARLET = Color::fromRgba8888(0xff341cff);
constinit const Color Color::CORAL = Color::fromRgba8888(0xff7f50ff);
constinit const Color Color::SALMON = Color::fromRgba8888(0xfa8072ff);
constinit const Color Color::MAROON = Color::fromRgba8888(0xb03060ff);
constinit const Color Color::OLIVE = Color::fromRgba8888(0x6b8e23ff);
constinit const Color Color::TEAL = Color::fromRgba8888(0x007f7fff);
constinit const Color Color::TAN = Color::fromRgba8888(0xd2b48cff);
constinit const Color Color::FIREBRICK = Color::fromRgba8888(0xb22222ff);
constinit const Color Color::GOLDENROD = Color::fromRgba8888(0xdaa520ff);
constinit const Color Color::SLATE = Color::fromRgba8888(0x708090ff);
constinit const Color Color::VIOLET = Color::fromRgba8888(0xee82eeff);
constinit const Color Color::CHARTREUSE = Color::fromRgba8888(0x7fff00ff);

// Searches the table from the start and gives nullopt for an unknown or empty name.
std::optional<Color> Colors::get(std::string_view name) {
  struct Named {
    const char* name;
    uint32_t rgba;
  };
  // Values, not references to the constants above: this table may be read
  // during static initialisation of other files.
  static constexpr std::array<Named, 34> kNamed{{
      {"CLEAR", 0x00000000}, {"BLACK", 0x000000ff},      {"WHITE", 0xffffffff},     {"LIGHT_GRAY", 0xbfbfbfff},
      {"GRAY", 0x7f7f7fff},  {"DARK_GRAY", 0x3f3f3fff},  {"BLUE", 0x0000ffff},      {"NAVY", 0x000080ff},
      {"ROYAL", 0x4169e1ff}, {"SLATE", 0x708090ff},      {"SKY", 0x87ceebff},       {"CYAN", 0x00ffffff},
      {"TEAL", 0x007f7fff},  {"GREEN", 0x00ff00ff},      {"CHARTREUSE", 0x7fff00ff}, {"LIME", 0x32cd32ff},
      {"FOREST", 0x228b22ff}, {"OLIVE", 0x6b8e23ff},     {"YELLOW", 0xffff00ff},    {"GOLD", 0xffd700ff},
      {"GOLDENROD", 0xdaa520ff}, {"ORANGE", 0xffa500ff}, {"BROWN", 0x8b4513ff},     {"TAN", 0xd2b48cff},
      {"FIREBRICK", 0xb22222ff}, {"RED", 0xff0000ff},    {"SCARLET", 0xff341cff},   {"CORAL", 0xff7f50ff},
      {"SALMON", 0xfa8072ff}, {"PINK", 0xff69b4ff},      {"MAGENTA", 0xff00ffff},   {"PURPLE", 0xa020f0ff},
      {"VIOLET", 0xee82eeff}, {"MAROON", 0xb03060ff},
  }};
  for (const auto& entry : kNamed) {
    std::string_view candidate(entry.name);
    // std::equal below gets no end for name, so equal lengths are what keeps it from reading past
    // the view.
    if (candidate.size() != name.size()) continue;
    bool same = std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
      // Folds ASCII letters only, independent of the locale: 'e' (101) becomes 'E' (69).
      auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
      return upper(a) == upper(b);
    });
    if (same) return Color::fromRgba8888(entry.rgba);
  }
  return std::nullopt;
}

}  // namespace fw
