#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

class GameUiPort;

// The listener on the touch HUD's direction pad: a press starts from no
// code and measures the point, so the pad also receives that pointer's drag
// and release; the release stops walking.
class DirectionPadListener : public fw::InputListener {
 public:
  explicit DirectionPadListener(GameUiPort& mobileHud) : hud_(mobileHud) {}

  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;

 private:
  GameUiPort& hud_;
};

}  // namespace velmar
