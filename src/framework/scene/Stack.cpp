/*
 * Lays children over one another at the stack's full size and derives its own size limits from
 * theirs. The limits are cached: invalidate() marks them stale, and the getters and layout() then
 * call computeSize() before using them. A change to a child's sizes therefore has to reach
 * invalidate() before the stack reports it.
 */
#include "framework/scene/Stack.h"

#include <algorithm>

namespace fw {

Stack::Stack() { setTouchable(Touchable::childrenOnly); }

void Stack::invalidate() {
  sizeInvalid_ = true;
  WidgetGroup::invalidate();
}

void Stack::computeSize() {
  sizeInvalid_ = false;
  prefWidth_ = prefHeight_ = minWidth_ = minHeight_ = maxWidth_ = maxHeight_ = 0;
  for (auto& child : getChildren()) {
    if (Layout* layout = child->asLayout()) {
      prefWidth_ = std::max(prefWidth_, layout->getPrefWidth());
      prefHeight_ = std::max(prefHeight_, layout->getPrefHeight());
      minWidth_ = std::max(minWidth_, layout->getMinWidth());
      minHeight_ = std::max(minHeight_, layout->getMinHeight());
      float maxWidth = layout->getMaxWidth(), maxHeight = layout->getMaxHeight();
      // A maximum of 0 means no limit, so zeros are passed over and the smallest positive one
      // wins: 0, 200 and 150 give 150.
      if (maxWidth > 0) maxWidth_ = maxWidth_ == 0 ? maxWidth : std::min(maxWidth_, maxWidth);
      if (maxHeight > 0) maxHeight_ = maxHeight_ == 0 ? maxHeight : std::min(maxHeight_, maxHeight);
    } else {
      // An actor without layout sizes counts with its current size, which layout() sets to the
      // stack's own.
      prefWidth_ = std::max(prefWidth_, child->getWidth());
      prefHeight_ = std::max(prefHeight_, child->getHeight());
      minWidth_ = std::max(minWidth_, child->getWidth());
      minHeight_ = std::max(minHeight_, child->getHeight());
    }
  }
}

void Stack::layout() {
  if (sizeInvalid_) computeSize();
  float width = getWidth(), height = getHeight();
  for (auto& child : getChildren()) {
    child->setBounds(0, 0, width, height);
    if (Layout* layout = child->asLayout()) layout->validate();
  }
}

float Stack::getPrefWidth() {
  if (sizeInvalid_) computeSize();
  return prefWidth_;
}
float Stack::getPrefHeight() {
  if (sizeInvalid_) computeSize();
  return prefHeight_;
}
float Stack::getMinWidth() {
  if (sizeInvalid_) computeSize();
  return minWidth_;
}
float Stack::getMinHeight() {
  if (sizeInvalid_) computeSize();
  return minHeight_;
}
float Stack::getMaxWidth() {
  if (sizeInvalid_) computeSize();
  return maxWidth_;
}
float Stack::getMaxHeight() {
  if (sizeInvalid_) computeSize();
  return maxHeight_;
}

}  // namespace fw
