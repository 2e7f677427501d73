/*
 * Drives one press on the portrait through the stage's touch callbacks: the highlight lights on
 * down, follows the pointer during a drag and goes out on release. Down and up also go on to the
 * base listener. Both actors are borrowed and must outlive the listener.
 */
#include "hud/status/PortraitPressListener.h"

#include <algorithm>

#include "framework/scene/Actor.h"

namespace velmar {

PortraitPressListener::PortraitPressListener(fw::Actor& portrait, fw::Actor& highlight,
                                             std::function<void()> onClick)
    : portrait_(portrait), highlight_(highlight), onClick_(std::move(onClick)) {}

bool PortraitPressListener::touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) {
  highlight_.clearActions();
  highlight_.getColor().a = kPressedAlpha;
  highlight_.setVisible(true);
  // Placed from the portrait's index before toFront changes it; the floor of 0 covers a portrait
  // that is already lowest.
  highlight_.setZIndex(std::max(0, portrait_.getZIndex() - 1));
  portrait_.toFront();
  return fw::ClickListener::touchDown(event, x, y, pointer, button);
}

void PortraitPressListener::touchDragged(fw::InputEvent&, float x, float y, int) {
  // Both edges count as inside: on a portrait 40 wide, x = 40 keeps the highlight and x = 41 hides
  // it.
  highlight_.setVisible(x >= 0 && x <= portrait_.getWidth() && y >= 0 && y <= portrait_.getHeight());
}

void PortraitPressListener::touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) {
  highlight_.clearActions();
  highlight_.setVisible(false);
  highlight_.getColor().a = 1.0f;
  fw::ClickListener::touchUp(event, x, y, pointer, button);
}

void PortraitPressListener::clicked(fw::InputEvent&, float, float) {
  if (onClick_) onClick_();
}

}  // namespace velmar
