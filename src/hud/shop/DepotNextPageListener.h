/*
 * Ties a button to the shop window's step forward. It holds a plain reference, so the window must
 * outlive it.
 */
#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class ShopWindow;

// The shop window's next-page button.
class DepotNextPageListener : public fw::ClickListener {
 public:
  explicit DepotNextPageListener(ShopWindow& window) : window_(window) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ShopWindow& window_;
};

}  // namespace velmar
