#pragma once

namespace fw {

// The layout protocol of widgets. Sizes that a layout has not set return
// 0 (min/pref) or 0 meaning no maximum. invalidate marks the widget for a
// new layout; invalidateHierarchy also marks every layout parent, since
// the widget's preferred size may have changed. validate lays out when
// marked, sizing the widget to its parent first when it fills the parent.
class Layout {
 public:
  virtual ~Layout() = default;

  virtual void layout() = 0;
  virtual void invalidate() = 0;
  virtual void invalidateHierarchy() = 0;
  virtual void validate() = 0;
  // Sizes the widget to its preferred size and lays it out.
  virtual void pack() = 0;
  virtual bool needsLayout() const = 0;
  // The widget takes its parent's size (the stage's for the root) at validate.
  virtual void setFillParent(bool fillParent) = 0;
  // Off: the widget and its descendants stop laying out.
  virtual void setLayoutEnabled(bool enabled) = 0;

  virtual float getMinWidth() = 0;
  virtual float getMinHeight() = 0;
  virtual float getPrefWidth() = 0;
  virtual float getPrefHeight() = 0;
  // 0 means no maximum.
  virtual float getMaxWidth() = 0;
  virtual float getMaxHeight() = 0;
};

}  // namespace fw
