#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// A top button: hides a visible chat bar, else opens the chat input.
class ChatButtonListener : public fw::ClickListener {
 public:
  explicit ChatButtonListener(GameUI& hud) : hud_(hud) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
