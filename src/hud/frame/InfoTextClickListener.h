#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class GameUI;

// A tap on the text box, empty or not, asks the server for its menu.
class InfoTextClickListener : public fw::ClickListener {
 public:
  explicit InfoTextClickListener(GameUI& hud) : hud_(hud) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  GameUI& hud_;
};

}  // namespace velmar
