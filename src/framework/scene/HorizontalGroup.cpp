/*
 * Lays children out in a row, or in several rows when wrapping is on, and works out the preferred
 * size that goes with it. Both computeSize and layout start from the same measured list of
 * children, and when wrapping both use the same row breaking, so the measured height matches the
 * rows placed. Sizes are cached until invalidate() sets sizeInvalid_. The setters return the group
 * so that calls can be chained, and each of them invalidates the layout.
 */
#include "framework/scene/HorizontalGroup.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Align.h"

namespace fw {

namespace {

struct ChildSize {
  Actor* actor;
  float width;
  float height;
  float minHeight;
  float maxHeight;
};

std::vector<ChildSize> childSizes(const std::vector<std::shared_ptr<Actor>>& children, bool reverse) {
  std::vector<ChildSize> sizes;
  sizes.reserve(children.size());
  for (auto& child : children) {
    if (Layout* layout = child->asLayout()) {
      sizes.push_back({child.get(), layout->getPrefWidth(), layout->getPrefHeight(), layout->getMinHeight(),
                       layout->getMaxHeight()});
    } else {
      // A child that is not a layout keeps its current size; its maximum of 0 means no limit.
      sizes.push_back({child.get(), child->getWidth(), child->getHeight(), 0, 0});
    }
  }
  if (reverse) std::reverse(sizes.begin(), sizes.end());
  return sizes;
}

struct Row {
  // Indices into the measured list, with end one past the last child of the row.
  size_t begin, end;
  float width, height;
};

// Breaks between children so that each row fits the width (a child wider
// than the width gets a row of its own).
std::vector<Row> wrapRows(const std::vector<ChildSize>& sizes, float width, float space) {
  std::vector<Row> rows;
  Row row{0, 0, 0, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    float w = sizes[i].width;
    bool empty = row.end == row.begin;
    // The gap counts only between children. With width 100, space 10 and children of 40, 40 and
    // 30, the first two take 90; the third would make 130, so it starts a new row.
    if (!empty && row.width + space + w > width) {
      rows.push_back(row);
      row = Row{i, i, 0, 0};
      empty = true;
    }
    row.width += (empty ? 0 : space) + w;
    row.height = std::max(row.height, sizes[i].height);
    row.end = i + 1;
  }
  if (row.end > row.begin) rows.push_back(row);
  return rows;
}

}  // namespace

HorizontalGroup::HorizontalGroup() { setTouchable(Touchable::childrenOnly); }

void HorizontalGroup::invalidate() {
  sizeInvalid_ = true;
  WidgetGroup::invalidate();
}

void HorizontalGroup::computeSize() {
  sizeInvalid_ = false;
  auto sizes = childSizes(getChildren(), reverse_);
  if (wrap_) {
    // Wrapping depends on the width the group has now, so the preferred height is valid only for
    // that width.
    float groupWidth = getWidth() - padLeft_ - padRight_;
    auto rows = wrapRows(sizes, groupWidth, space_);
    float width = 0, height = 0;
    for (auto& row : rows) {
      width = std::max(width, row.width);
      height += row.height;
    }
    if (rows.size() > 1) height += wrapSpace_ * static_cast<float>(rows.size() - 1);
    prefWidth_ = width + padLeft_ + padRight_;
    prefHeight_ = height + padTop_ + padBottom_;
    return;
  }
  float width = 0, height = 0;
  for (auto& size : sizes) {
    width += size.width;
    height = std::max(height, size.height);
  }
  if (sizes.size() > 1) width += space_ * static_cast<float>(sizes.size() - 1);
  prefWidth_ = width + padLeft_ + padRight_;
  prefHeight_ = height + padTop_ + padBottom_;
}

float HorizontalGroup::getPrefWidth() {
  // A wrapping group asks for no width of its own; it breaks its rows to whatever width it is
  // given.
  if (wrap_) return 0;
  if (sizeInvalid_) computeSize();
  return prefWidth_;
}

float HorizontalGroup::getPrefHeight() {
  if (sizeInvalid_) computeSize();
  return prefHeight_;
}

void HorizontalGroup::layout() {
  if (sizeInvalid_) computeSize();
  int rowAlign = rowAlign_.value_or(align_);
  auto sizes = childSizes(getChildren(), reverse_);
  float width = getWidth(), height = getHeight();
  float innerWidth = width - padLeft_ - padRight_, innerHeight = height - padTop_ - padBottom_;

  // y grows upwards, so rowTop is the upper edge of the row and the child is measured down from
  // it.
  auto place = [&](const ChildSize& size, float x, float rowTop, float rowHeight) {
    float h = fill_ > 0 ? rowHeight * fill_ : size.height;
    // The maximum is applied last, so it wins over a larger minimum.
    h = std::max(h, size.minHeight);
    if (size.maxHeight > 0) h = std::min(h, size.maxHeight);
    float y;
    if (Align::isTop(rowAlign)) {
      y = rowTop - h;
    } else if (Align::isBottom(rowAlign)) {
      y = rowTop - rowHeight;
    } else {
      // Centres the child: with rowTop 100, a row height of 40 and h 20, y is 70, leaving 10 above
      // and below.
      y = rowTop - (rowHeight + h) / 2;
    }
    float w = size.width;
    if (round_) {
      x = std::round(x);
      y = std::round(y);
      w = std::round(w);
      h = std::round(h);
    }
    size.actor->setBounds(x, y, w, h);
    // Validated after setBounds, so the child lays out its contents in its new size.
    if (Layout* layout = size.actor->asLayout()) layout->validate();
  };

  if (!wrap_) {
    float rowHeight = (expand_ ? height : prefHeight_) - padTop_ - padBottom_;
    float x = padLeft_;
    if (Align::isRight(align_)) {
      // prefWidth_ includes both pads. With width 200, pads of 10 and 50 of content, it is 70, so
      // x becomes 140 and the content ends at 190, just short of the right pad.
      x += width - prefWidth_;
    } else if (!Align::isLeft(align_)) {
      x += (width - prefWidth_) / 2;
    }
    float rowBottom;
    if (Align::isBottom(align_)) {
      rowBottom = padBottom_;
    } else if (Align::isTop(align_)) {
      rowBottom = height - padTop_ - rowHeight;
    } else {
      rowBottom = padBottom_ + (innerHeight - rowHeight) / 2;
    }
    for (auto& size : sizes) {
      place(size, x, rowBottom + rowHeight, rowHeight);
      // Advances by the unrounded width, so rounding errors do not add up along the row.
      x += size.width + space_;
    }
    return;
  }

  // The preferred height follows the width; tell the layout parents.
  if (prefHeight_ != lastPrefHeight_) {
    // Stored before invalidating, so that the next layout with the same height does not invalidate
    // the parents again and the passes settle.
    lastPrefHeight_ = prefHeight_;
    invalidateHierarchy();
  }
  auto rows = wrapRows(sizes, innerWidth, space_);
  float contentHeight = prefHeight_ - padTop_ - padBottom_;
  float top;
  if (Align::isTop(align_)) {
    top = height - padTop_;
  } else if (Align::isBottom(align_)) {
    top = padBottom_ + contentHeight;
  } else {
    // Centres the block of rows: with an inner height of 100 and 60 of content, top is 80 above
    // the bottom pad, leaving 20 on either side.
    top = padBottom_ + (innerHeight + contentHeight) / 2;
  }
  for (auto& row : rows) {
    float x = padLeft_;
    // Each row is aligned by its own width, so rows of different lengths can be centred or pushed
    // right independently.
    if (Align::isRight(rowAlign)) {
      x += innerWidth - row.width;
    } else if (!Align::isLeft(rowAlign)) {
      x += (innerWidth - row.width) / 2;
    }
    for (size_t i = row.begin; i < row.end; ++i) {
      place(sizes[i], x, top, row.height);
      x += sizes[i].width + space_;
    }
    top -= row.height + wrapSpace_;
  }
}

HorizontalGroup& HorizontalGroup::space(float space) {
  space_ = space;
  // Spacing, wrapping and padding alter the preferred size, so the parents have to lay out again
  // as well.
  invalidateHierarchy();
  return *this;
}
HorizontalGroup& HorizontalGroup::wrapSpace(float wrapSpace) {
  wrapSpace_ = wrapSpace;
  invalidateHierarchy();
  return *this;
}
HorizontalGroup& HorizontalGroup::wrap(bool wrap) {
  wrap_ = wrap;
  invalidateHierarchy();
  return *this;
}
HorizontalGroup& HorizontalGroup::pad(float pad) { return this->pad(pad, pad, pad, pad); }
HorizontalGroup& HorizontalGroup::pad(float top, float left, float bottom, float right) {
  padTop_ = top;
  padLeft_ = left;
  padBottom_ = bottom;
  padRight_ = right;
  invalidateHierarchy();
  return *this;
}
HorizontalGroup& HorizontalGroup::align(int align) {
  align_ = align;
  // Alignment leaves the preferred size as it is, so only this group is invalidated.
  invalidate();
  return *this;
}
// Clears the opposite bit and keeps the other axis, so top() followed by left() gives the top
// left; the other three work alike.
HorizontalGroup& HorizontalGroup::top() { return align((align_ | Align::top) & ~Align::bottom); }
HorizontalGroup& HorizontalGroup::left() { return align((align_ | Align::left) & ~Align::right); }
HorizontalGroup& HorizontalGroup::bottom() { return align((align_ | Align::bottom) & ~Align::top); }
HorizontalGroup& HorizontalGroup::right() { return align((align_ | Align::right) & ~Align::left); }
HorizontalGroup& HorizontalGroup::rowAlign(int rowAlign) {
  rowAlign_ = rowAlign;
  invalidate();
  return *this;
}
HorizontalGroup& HorizontalGroup::fill(float fill) {
  fill_ = fill;
  invalidate();
  return *this;
}
HorizontalGroup& HorizontalGroup::expand(bool expand) {
  expand_ = expand;
  invalidate();
  return *this;
}
HorizontalGroup& HorizontalGroup::reverse(bool reverse) {
  reverse_ = reverse;
  invalidate();
  return *this;
}

}  // namespace fw
