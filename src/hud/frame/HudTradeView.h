#pragma once

#include <string>

#include "net/windows/TradeOffer.h"

namespace velmar {

// The trade window as the HUD drives it; the windows layer draws it.
// Render thread.
class HudTradeView {
 public:
  virtual ~HudTradeView() = default;
  // Another player asks to trade; the view counts down on its own.
  virtual void showRequest(const std::string& partnerName, const std::string& text) = 0;
  // Offers still being composed.
  virtual void refreshOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                             const std::string& status) = 0;
  // Offers both sides agreed on, waiting for the confirmations.
  virtual void showOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                          const std::string& status) = 0;
  virtual void hide() = 0;
  virtual bool isOpen() const = 0;
};

}  // namespace velmar
