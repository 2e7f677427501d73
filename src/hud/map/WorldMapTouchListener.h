#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

class WorldMapWindow;

// Presses on the map image: the primary button pans and taps, the middle
// button recentres; other buttons are left alone.
class WorldMapTouchListener : public fw::InputListener {
 public:
  static constexpr int kPrimaryButton = 0;
  static constexpr int kMiddleButton = 2;

  explicit WorldMapTouchListener(WorldMapWindow& window) : window_(window) {}
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;

 private:
  WorldMapWindow& window_;
};

}  // namespace velmar
