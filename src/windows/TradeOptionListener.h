#pragma once

namespace velmar {

// Receives every button of the trade window: the menu it belongs to and
// the button's code, sent on as a footer choice of that menu.
class TradeOptionListener {
 public:
  virtual ~TradeOptionListener() = default;
  virtual void option(int menuId, int code) = 0;
};

}  // namespace velmar
