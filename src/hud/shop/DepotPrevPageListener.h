/*
 * Ties a button to the shop window's step back. The window is referenced, not owned, and must
 * outlive the listener.
 */
#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class ShopWindow;

// The shop window's previous-page button.
class DepotPrevPageListener : public fw::ClickListener {
 public:
  explicit DepotPrevPageListener(ShopWindow& window) : window_(window) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ShopWindow& window_;
};

}  // namespace velmar
