#include "framework/scene/WidgetGroup.h"

#include "framework/scene/LayoutSupport.h"

namespace fw {

WidgetGroup::WidgetGroup() { setTransform(false); }

void WidgetGroup::draw(Batch& batch, float parentAlpha) {
  validate();
  Group::draw(batch, parentAlpha);
}

void WidgetGroup::invalidateHierarchy() {
  invalidate();
  layout_support::invalidateParentHierarchy(*this);
}

void WidgetGroup::validate() {
  if (!layoutEnabled_) return;
  if (fillParent_) layout_support::fillParent(*this);
  if (!needsLayout_) return;
  needsLayout_ = false;
  layout();
  // A child may invalidate the hierarchy while laid out (a wrapped label
  // learning its height); the top of the layout tree lays out again.
  if (needsLayout_) {
    if (getParent() && getParent()->asLayout()) return;
    for (int i = 0; i < 5 && needsLayout_; ++i) {
      needsLayout_ = false;
      layout();
    }
  }
}

void WidgetGroup::pack() {
  setSize(getPrefWidth(), getPrefHeight());
  validate();
  // Laying out may change the preferred size (wrapped labels).
  if (needsLayout_ || getWidth() != getPrefWidth() || getHeight() != getPrefHeight()) {
    setSize(getPrefWidth(), getPrefHeight());
    validate();
  }
}

void WidgetGroup::setLayoutEnabled(bool enabled) {
  layoutEnabled_ = enabled;
  layout_support::setLayoutEnabledRecursive(*this, enabled);
  if (enabled) invalidateHierarchy();
}

}  // namespace fw
