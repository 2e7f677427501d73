#pragma once

#include <memory>

#include "framework/scene/ClickListener.h"

namespace fw {
class Action;
}

namespace velmar {

class GameUI;

// Taps, long presses and the secondary button on an item or skill slot. A
// hold of 0.7 s (an action on the slot's actor) or a secondary press opens
// the slot menu; a drag of more than 20 pixels cancels the hold; once the
// hold fired, the release clicks nothing. While the shop window is open a
// tap stores the slot's item instead.
class SlotClickListener : public fw::ClickListener {
 public:
  static constexpr float kCancelDistance = 20;

  SlotClickListener(GameUI& hud, int slot, bool skillSlot, fw::Actor* actor);

  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void clicked(fw::InputEvent& event, float x, float y) override;

  bool hasPendingLongPress() const { return pending_ != nullptr; }

 private:
  void cancelLongPress();
  void longPress();
  void openMenu();
  void tap();

  GameUI& hud_;
  int slot_;
  bool skillSlot_;
  fw::Actor* actor_;
  std::shared_ptr<fw::Action> pending_;
  float downX_ = 0, downY_ = 0;
  bool fired_ = false;
};

}  // namespace velmar
