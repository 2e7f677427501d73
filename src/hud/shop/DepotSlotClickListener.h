#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class ShopWindow;

// A shop entry: takes its item, or opens the market for a locked entry.
// A locked entry's button is disabled, which stops only the button's own
// toggle: this listener still hears the tap.
class DepotSlotClickListener : public fw::ClickListener {
 public:
  DepotSlotClickListener(ShopWindow& window, int index) : fw::ClickListener(0), window_(window), index_(index) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ShopWindow& window_;
  int index_;
};

}  // namespace velmar
