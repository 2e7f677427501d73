#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

// Closes a card that waits for a tap, at once, wherever it is tapped.
class CardCloseListener : public fw::ClickListener {
 public:
  explicit CardCloseListener(fw::Actor* card) : card_(card) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  fw::Actor* card_;
};

}  // namespace velmar
