#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "LocalOutfit.h"
#include "LocalReply.h"

namespace velmar::localworld {

// The tailor's mark on the northern path: entering it (160 at its view
// position) opens the outfit shop with the content's hair, heads, bodies
// and extras, a choice (170) dresses the player, leaving (161) resets the
// player. It also keeps what the player wears, which the world sends after
// a login and whenever the client asks for the character (31).
class LocalOutfitShop {
 public:
  static constexpr int kPartsPerList = worldart::outfit::kPerList;
  static constexpr int kColoursPerList = 3;

  // Handles 160, 161 and 170; `isShopAt` tells whether 160's view
  // coordinates name the tailor's mark.
  bool onMessage(const std::vector<uint8_t>& payload, const std::function<bool(int, int)>& isShopAt,
                 const LocalReply& reply);
  // The player's outfit message (160).
  void sendPlayerOutfit(const LocalReply& reply) const;

  // The outfit the player wears.
  const LocalOutfit& outfit() const { return outfit_; }

  // What a part list entry and a colour entry stand for; lists in the
  // shop's order: hair, head (skin), body, extra, and for colours hair,
  // skin, body 1, body 2, extra.
  static int partSprite(int list, int index);
  static int colourValue(int list, int index);
  // A colour as the shop's offers carry it: red, green and blue in the
  // second, third and fourth byte from the lowest.
  static int32_t packedColour(int rgb);

 private:
  static LocalOutfit initial();
  int& part(int list);
  int& colour(int list);

  LocalOutfit outfit_ = initial();
};

}  // namespace velmar::localworld
