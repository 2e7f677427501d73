/*
 * Base for groups that lay out their children lazily. Changes of size or children only set
 * needsLayout_; draw() calls validate() before drawing, and that runs layout() when the flag is
 * set. Subclasses supply layout() and the preferred sizes, which the minimum sizes follow.
 */
#pragma once

#include "framework/scene/Group.h"
#include "framework/scene/Layout.h"

namespace fw {

// A group that takes part in layouts and lays out its children. Transform
// is off by default.
class WidgetGroup : public Group, public Layout {
 public:
  WidgetGroup();
  Layout* asLayout() override { return this; }

  void draw(Batch& batch, float parentAlpha) override;

  void layout() override {}
  void invalidate() override { needsLayout_ = true; }
  void invalidateHierarchy() override;
  void validate() override;
  void pack() override;
  bool needsLayout() const override { return needsLayout_; }
  void setFillParent(bool fillParent) override { fillParent_ = fillParent; }
  bool getFillParent() const { return fillParent_; }
  void setLayoutEnabled(bool enabled) override;
  bool isLayoutEnabled() const { return layoutEnabled_; }

  float getMinWidth() override { return getPrefWidth(); }
  float getMinHeight() override { return getPrefHeight(); }
  float getPrefWidth() override { return 0; }
  float getPrefHeight() override { return 0; }
  float getMaxWidth() override { return 0; }
  float getMaxHeight() override { return 0; }

 protected:
  // A new size marks only this group; a changed child list can alter the preferred size, so
  // childrenChanged() tells the parents too.
  void sizeChanged() override { invalidate(); }
  void childrenChanged() override { invalidateHierarchy(); }

 private:
  bool needsLayout_ = true;
  bool fillParent_ = false;
  bool layoutEnabled_ = true;
};

}  // namespace fw
