/*
 * Lays a widget out only when it is marked for it, and does nothing while layout is disabled.
 */
#include "framework/scene/Widget.h"

#include "framework/scene/LayoutSupport.h"

namespace fw {

void Widget::invalidateHierarchy() {
  if (!layoutEnabled_) return;
  invalidate();
  layout_support::invalidateParentHierarchy(*this);
}

void Widget::validate() {
  if (!layoutEnabled_) return;
  if (fillParent_) layout_support::fillParent(*this);
  if (!needsLayout_) return;
  // Cleared before layout(), so a request raised during it stays set for the next validate().
  needsLayout_ = false;
  layout();
}

void Widget::pack() {
  setSize(getPrefWidth(), getPrefHeight());
  validate();
}

void Widget::setLayoutEnabled(bool enabled) {
  layoutEnabled_ = enabled;
  if (enabled) invalidateHierarchy();
}

}  // namespace fw
