#pragma once

#include <string>

#include "net/menus/ServerMenu.h"
#include "net/windows/TradeOffer.h"

namespace velmar {

// Reads the trade menus 5111 (request), 5112 (offers) and 5116 (offers to
// confirm) into what the HUD's trade window shows.
class TradeMenuReader {
 public:
  static constexpr int64_t kRequestMenu = 5111;
  static constexpr int64_t kOffersMenu = 5112;
  static constexpr int64_t kConfirmMenu = 5116;
  static constexpr int kStatusOption = 99;

  struct Request {
    std::string partnerName;
    std::string text;
  };

  struct Offers {
    std::string title;
    TradeOffer own;
    TradeOffer partner;
    std::string status;
  };

  static bool isTradeMenu(int64_t menuId) {
    return menuId == kRequestMenu || menuId == kOffersMenu || menuId == kConfirmMenu;
  }
  static Request readRequest(const ServerMenu& menu);
  static Offers readOffers(const ServerMenu& menu);
  static int rarityOf(const std::string& text);
};

}  // namespace velmar
