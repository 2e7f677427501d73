#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "LocalReply.h"

namespace velmar::localworld {

// The tailor's mark on the northern path: entering it (160 at its view
// position) opens the outfit shop with the generated pack's outfits, a
// choice (170) dresses the player, leaving (161) resets the player.
class LocalOutfitShop {
 public:
  static constexpr int kPartsPerList = 3;
  static constexpr int kColoursPerList = 3;

  // Handles 160, 161 and 170; `isShopAt` tells whether 160's view
  // coordinates name the tailor's mark.
  bool onMessage(const std::vector<uint8_t>& payload, const std::function<bool(int, int)>& isShopAt,
                 const LocalReply& reply);

  // The outfit the player wears: four part sprites, five colours.
  const std::array<int, 4>& parts() const { return parts_; }
  const std::array<int, 5>& colours() const { return colours_; }

  // What a part list entry and a colour entry stand for.
  static int partSprite(int list, int index);
  static int colourValue(int list, int index);

 private:
  std::array<int, 4> parts_{partSprite(0, 0), partSprite(1, 0), partSprite(2, 0), partSprite(3, 0)};
  std::array<int, 5> colours_{colourValue(0, 0), colourValue(1, 0), colourValue(2, 0), colourValue(3, 0),
                              colourValue(4, 0)};
};

}  // namespace velmar::localworld
