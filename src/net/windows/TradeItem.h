#pragma once

#include <string>

namespace velmar {

// One offered item of a trade.
struct TradeItem {
  int itemId = 0;
  std::string text;
  std::string source;
  int rarity = 0;  // 0 none, 1 Silver, 2 Diamond, 3 Golden, 4 Arcane

  bool operator==(const TradeItem&) const = default;
};

}  // namespace velmar
