/*
 * Turns a palette index into a packed colour, using a table parsed from hex text on the first call
 * and kept from then on.
 */
#include "hud/map/MinimapPalette.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmar {

namespace {

constexpr std::array<const char*, MinimapPalette::kSize> kColours = {
    "#000000", "#989898", "#00cb00", "#fecb98", "#986532", "#fefe00",
    "#656565", "#006500", "#3200cb", "#653200", "#fe3200", "#fefefe"};

uint32_t parseRgb(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const uint32_t rgb = static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 16));
  // Moves the colour up a byte and sets alpha to fully opaque: "#00cb00" becomes 0x00CB00FF.
  return (rgb << 8) | 0xFFu;
}

}  // namespace

uint32_t MinimapPalette::colour(int index) {
  static const std::array<uint32_t, kSize> parsed = [] {
    std::array<uint32_t, kSize> out{};
    for (int i = 0; i < kSize; ++i) out[i] = parseRgb(kColours[i]);
    return out;
  }();
  return isPainted(index) ? parsed[index] : parsed[0];
}

}  // namespace velmar
