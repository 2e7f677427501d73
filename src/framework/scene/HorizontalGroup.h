#pragma once

#include <optional>
#include <vector>

#include "framework/scene/WidgetGroup.h"

namespace fw {

// Children in a row, left to right, each at its preferred size. With wrap
// the row breaks between children at the width the group is given; the
// preferred height then follows that width. Touchable: children only.
class HorizontalGroup : public WidgetGroup {
 public:
  HorizontalGroup();

  void layout() override;
  void invalidate() override;

  float getPrefWidth() override;
  float getPrefHeight() override;

  // Space between children, and between rows when wrapped.
  HorizontalGroup& space(float space);
  float getSpace() const { return space_; }
  HorizontalGroup& wrapSpace(float wrapSpace);
  HorizontalGroup& wrap(bool wrap = true);
  bool getWrap() const { return wrap_; }
  HorizontalGroup& pad(float pad);
  HorizontalGroup& pad(float top, float left, float bottom, float right);
  // Alignment of the children as a whole inside the group.
  HorizontalGroup& align(int align);
  HorizontalGroup& center() { return align(1); }
  HorizontalGroup& top();
  HorizontalGroup& left();
  HorizontalGroup& bottom();
  HorizontalGroup& right();
  // Alignment of each row when wrapped (horizontal bits) and of children
  // within a row (vertical bits); defaults to align.
  HorizontalGroup& rowAlign(int rowAlign);
  // Children take the row's height (1 = all of it).
  HorizontalGroup& fill(float fill = 1);
  // Without wrap the row takes the group's whole height instead of the
  // preferred height.
  HorizontalGroup& expand(bool expand = true);
  HorizontalGroup& grow() { return expand().fill(); }
  HorizontalGroup& reverse(bool reverse = true);
  void setRound(bool round) { round_ = round; }

 private:
  void computeSize();

  bool sizeInvalid_ = true;
  float prefWidth_ = 0, prefHeight_ = 0, lastPrefHeight_ = 0;
  std::vector<float> rowSizes_;  // width, height of each wrapped row
  float space_ = 0, wrapSpace_ = 0, fill_ = 0;
  float padTop_ = 0, padLeft_ = 0, padBottom_ = 0, padRight_ = 0;
  int align_ = 8;  // left
  std::optional<int> rowAlign_;
  bool wrap_ = false, expand_ = false, reverse_ = false, round_ = true;
};

}  // namespace fw
