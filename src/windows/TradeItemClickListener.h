#pragma once

#include <optional>

#include "framework/scene/ClickListener.h"
#include "windows/TradeWindow.h"

namespace velmar {

// A cell of an offer panel; an empty cell has no slot.
class TradeItemClickListener : public fw::ClickListener {
 public:
  TradeItemClickListener(TradeWindow& window, std::optional<TradeWindow::ItemSlot> slot)
      : window_(window), slot_(slot) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  TradeWindow& window_;
  std::optional<TradeWindow::ItemSlot> slot_;
};

}  // namespace velmar
