#pragma once

#include "framework/scene/Group.h"

namespace velmar {

class TradeWindow;

// The trade window's layer on the stage: it keeps the window in front of
// the stage's other actors and has it rebuilt when the stage is resized.
class TradeRootGroup : public fw::Group {
 public:
  explicit TradeRootGroup(TradeWindow& window) : window_(window) {}
  void act(float delta) override;

 private:
  TradeWindow& window_;
};

}  // namespace velmar
