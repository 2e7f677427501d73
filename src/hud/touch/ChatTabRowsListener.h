#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class MobileGameUI;

// Beside a chat tab's own listener on the touch HUD: the rows of the
// channel just chosen, scrolled to the newest line.
class ChatTabRowsListener : public fw::ClickListener {
 public:
  explicit ChatTabRowsListener(MobileGameUI& hud);
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  MobileGameUI& hud_;
};

}  // namespace velmar
