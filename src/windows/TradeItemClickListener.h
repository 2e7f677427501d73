#pragma once

#include <optional>

#include "framework/scene/ClickListener.h"
#include "net/TradeItem.h"

namespace velmar {

class TradeWindow;

// A cell of an offer panel; an empty cell has no item.
class TradeItemClickListener : public fw::ClickListener {
 public:
  TradeItemClickListener(TradeWindow& window, std::optional<TradeItem> item)
      : window_(window), item_(std::move(item)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  TradeWindow& window_;
  std::optional<TradeItem> item_;
};

}  // namespace velmar
