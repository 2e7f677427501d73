#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class TradeWindow;

// A button of the trade window's offer view with its code.
class TradeOfferButtonListener : public fw::ClickListener {
 public:
  TradeOfferButtonListener(TradeWindow& window, int code) : window_(window), code_(code) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  TradeWindow& window_;
  int code_;
};

}  // namespace velmar
