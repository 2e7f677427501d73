#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LocalOutfit.h"
#include "LocalReply.h"

namespace velmar::localworld {

// Tobin the pedlar: a look at him asks for a trade (menu 5111); accepting
// shows both offers (5112), agreeing asks for the confirmation (5116) and
// confirming closes every window (75). Declining or cancelling closes them
// too. A private message to him gets an answer.
class LocalTradePartner {
 public:
  static constexpr int kCreatureId = 5;
  static constexpr int kX = 103;
  static constexpr int kY = 99;
  static constexpr const char* kName = "Tobin";
  // A green coat with a pack, a hat and a beard.
  static constexpr LocalOutfit kOutfit{worldart::id(worldart::outfit::kPedlarHat),
                                       worldart::id(worldart::outfit::shopPart(1, 1)),
                                       worldart::id(worldart::outfit::kPedlarCoat),
                                       0,
                                       0x7A5430,
                                       0xD9A07A,
                                       0x4C7A3A,
                                       0x8A6038,
                                       0};
  static constexpr int kRequestMenu = 5111;
  static constexpr int kOffersMenu = 5112;
  static constexpr int kConfirmMenu = 5116;

  void requestTrade(const LocalReply& reply);
  // Handles the footer choices (70) of the three trade menus.
  bool onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply);
  // A private message to him: the answer (171), or false for another name.
  bool onPrivateMessage(const std::string& target, const std::string& text, const LocalReply& reply) const;

 private:
  void sendOffers(int menuId, const std::string& status, const LocalReply& reply) const;

  int stage_ = 0;  // the menu on screen, 0 when none
  bool ownAgreed_ = false;
  bool goldOffered_ = false;
};

}  // namespace velmar::localworld
