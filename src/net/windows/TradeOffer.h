#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/windows/TradeItem.h"

namespace velmar {

// One side of a trade, read from a trade menu.
struct TradeOffer {
  std::string name;
  bool accepted = false;
  std::vector<TradeItem> items;
  std::optional<std::string> goldText;
  std::optional<std::string> bronzeText;
  std::optional<std::string> note;
};

}  // namespace velmar
