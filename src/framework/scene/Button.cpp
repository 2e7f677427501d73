/*
 * Routes clicks and calls by code through one change of the checked state, and picks the drawable
 * that shows it. Both end in setChecked(bool, bool), which asks the group, stores the state, may
 * fire the event, and rolls back on a cancel. Each draw picks the background again from the
 * current state.
 */
#include "framework/scene/Button.h"

#include <algorithm>

#include "framework/graphics/Drawable.h"
#include "framework/scene/ButtonGroup.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ClickListener.h"

namespace fw {

Button::Button(ButtonStyle style) {
  // Must come first: setStyle() picks a background, which asks clickListener_ whether the button
  // is pressed. Sizing comes last because it measures the style's drawables.
  init();
  setStyle(std::move(style));
  setSize(getPrefWidth(), getPrefHeight());
}

Button::Button(std::shared_ptr<Actor> child, ButtonStyle style) {
  init();
  add(std::move(child));
  setStyle(std::move(style));
  setSize(getPrefWidth(), getPrefHeight());
}

Button::~Button() {
  if (group_) group_->remove(*this);
}

void Button::init() {
  setTouchable(Touchable::enabled);
  clickListener_ = std::make_shared<ClickListener>([this](InputEvent&, float, float) {
    if (disabled_) return;
    setChecked(!checked_, true);
  });
  addListener(clickListener_);
}

void Button::setStyle(ButtonStyle style) {
  style_ = std::move(style);
  setBackground(getBackgroundDrawable());
  invalidateHierarchy();
}

void Button::setChecked(bool checked) { setChecked(checked, programmaticChangeEvents_); }

void Button::setChecked(bool checked, bool fireEvent) {
  if (checked_ == checked) return;
  if (group_ && !group_->canCheck(*this, checked)) return;
  // Set before the event so that listeners read the new state. A cancel flips it back and tells
  // the group which state was refused.
  checked_ = checked;
  if (fireEvent) {
    ChangeEvent event;
    if (fire(event)) {
      checked_ = !checked_;
      if (group_) group_->revert(*this, checked);
    }
  }
}

bool Button::isPressed() const { return clickListener_->isVisualPressed(); }
bool Button::isOver() const { return clickListener_->isOver(); }

std::shared_ptr<Drawable> Button::getBackgroundDrawable() const {
  if (disabled_ && style_.disabled) return style_.disabled;
  if (isPressed() && style_.down) return style_.down;
  // A checked button without a checked drawable falls through to over, then up.
  if (checked_ && style_.checked) {
    if (isOver() && style_.checkedOver) return style_.checkedOver;
    return style_.checked;
  }
  if (isOver() && style_.over) return style_.over;
  return style_.up;
}

void Button::draw(Batch& batch, float parentAlpha) {
  setBackground(getBackgroundDrawable());
  Table::draw(batch, parentAlpha);
}

float Button::getPrefWidth() {
  float width = Table::getPrefWidth();
  // The over, checkedOver and disabled drawables aren't measured. Table width 40, up 50 and down
  // 60 give 60.
  for (const auto* d : {&style_.up, &style_.down, &style_.checked}) {
    if (*d) width = std::max(width, (*d)->getMinWidth());
  }
  return width;
}

float Button::getPrefHeight() {
  float height = Table::getPrefHeight();
  for (const auto* d : {&style_.up, &style_.down, &style_.checked}) {
    if (*d) height = std::max(height, (*d)->getMinHeight());
  }
  return height;
}

}  // namespace fw
