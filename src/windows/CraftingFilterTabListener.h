#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CraftingWindow;

// A filter tab: shows the shelf through that filter.
class CraftingFilterTabListener : public fw::ClickListener {
 public:
  CraftingFilterTabListener(CraftingWindow& window, int filter) : target_(window), filter_(filter) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CraftingWindow& target_;
  int filter_;
};

}  // namespace velmar
