#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace fw {
class Actor;
}

namespace velmar {

// The portrait button's press look: the highlight shows under the button
// while it is held and the pointer stays on it; a click runs the action.
class PortraitPressListener : public fw::ClickListener {
 public:
  static constexpr float kPressedAlpha = 0.85f;

  PortraitPressListener(fw::Actor& portrait, fw::Actor& highlight, std::function<void()> onClick);

  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  fw::Actor& portrait_;
  fw::Actor& highlight_;
  std::function<void()> onClick_;
};

}  // namespace velmar
