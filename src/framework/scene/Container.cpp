/*
 * Sizes and places a single child inside a padded box and draws an optional background behind it.
 * The chained setters store Value objects, which are resolved only when a size is asked for or
 * layout runs, so they follow the child's current sizes. Setters that can change the container's
 * own min, pref or max size invalidate the hierarchy; those that only move or stretch the child
 * inside the box invalidate this container alone. Drawing validates first, so pending layout is
 * done before anything is painted.
 */
#include "framework/scene/Container.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Drawable.h"

namespace fw {

Container::Container() { setTouchable(Touchable::childrenOnly); }

Container::Container(std::shared_ptr<Actor> actor) : Container() { setActor(std::move(actor)); }

// Passing null empties the container. Passing the container itself or the actor it already holds
// changes nothing.
void Container::setActor(std::shared_ptr<Actor> actor) {
  if (actor.get() == this) return;
  if (actor == actor_) return;
  if (actor_) {
    // The local copy keeps the old actor alive until the base class has finished removing it. The
    // base version is called directly, since actor_ is already cleared here.
    auto old = actor_;
    actor_ = nullptr;
    WidgetGroup::removeActor(old.get(), true);
  }
  actor_ = std::move(actor);
  if (actor_) addActor(actor_);
  invalidateHierarchy();
}

bool Container::removeActor(const Actor* actor, bool unfocus) {
  if (!WidgetGroup::removeActor(actor, unfocus)) return false;
  // actor_ still owns the child during the base call, so the comparison is made with a live
  // object. It has to be cleared, or layout would go on placing an actor that is no longer a
  // child.
  if (actor == actor_.get()) actor_ = nullptr;
  return true;
}

void Container::setBackground(std::shared_ptr<Drawable> background) {
  if (background_ == background) return;
  background_ = std::move(background);
  // The background's insets and minimum size feed into the size getters, so the parents may need a
  // new layout too.
  invalidateHierarchy();
}

Container& Container::size(Value size) { return this->size(size, size); }
Container& Container::size(Value width, Value height) {
  // Equal min, pref and max pin the width, except that a resolved value of 0 leaves the maximum
  // open.
  minWidth_ = prefWidth_ = maxWidth_ = width;
  minHeight_ = prefHeight_ = maxHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::width(Value width) {
  minWidth_ = prefWidth_ = maxWidth_ = width;
  invalidateHierarchy();
  return *this;
}
Container& Container::height(Value height) {
  minHeight_ = prefHeight_ = maxHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::minSize(Value size) { return minSize(size, size); }
Container& Container::minSize(Value width, Value height) {
  minWidth_ = width;
  minHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::minWidth(Value width) {
  minWidth_ = width;
  invalidateHierarchy();
  return *this;
}
Container& Container::minHeight(Value height) {
  minHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::prefSize(Value size) { return prefSize(size, size); }
Container& Container::prefSize(Value width, Value height) {
  prefWidth_ = width;
  prefHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::prefWidth(Value width) {
  prefWidth_ = width;
  invalidateHierarchy();
  return *this;
}
Container& Container::prefHeight(Value height) {
  prefHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::maxSize(Value size) { return maxSize(size, size); }
Container& Container::maxSize(Value width, Value height) {
  maxWidth_ = width;
  maxHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::maxWidth(Value width) {
  maxWidth_ = width;
  invalidateHierarchy();
  return *this;
}
Container& Container::maxHeight(Value height) {
  maxHeight_ = height;
  invalidateHierarchy();
  return *this;
}
Container& Container::pad(Value pad) { return this->pad(pad, pad, pad, pad); }
Container& Container::pad(Value top, Value left, Value bottom, Value right) {
  padTop_ = top;
  padLeft_ = left;
  padBottom_ = bottom;
  padRight_ = right;
  invalidateHierarchy();
  return *this;
}
Container& Container::padTop(Value pad) {
  padTop_ = pad;
  invalidateHierarchy();
  return *this;
}
Container& Container::padLeft(Value pad) {
  padLeft_ = pad;
  invalidateHierarchy();
  return *this;
}
Container& Container::padBottom(Value pad) {
  padBottom_ = pad;
  invalidateHierarchy();
  return *this;
}
Container& Container::padRight(Value pad) {
  padRight_ = pad;
  invalidateHierarchy();
  return *this;
}
Container& Container::fill() { return fill(1.0f, 1.0f); }
Container& Container::fillX() { return fill(1.0f, fillY_); }
Container& Container::fillY() { return fill(fillX_, 1.0f); }
// A fraction of 0 turns filling off for that axis, and the child then takes its preferred size. No
// size getter reads the fractions, so the parents need no new layout.
Container& Container::fill(float x, float y) {
  fillX_ = x;
  fillY_ = y;
  invalidate();
  return *this;
}
Container& Container::align(int align) {
  align_ = align;
  invalidate();
  return *this;
}
// Sets one edge bit and clears the opposite one, leaving the other axis alone: left() followed by
// top() gives the top left corner.
Container& Container::top() { return align((align_ | Align::top) & ~Align::bottom); }
Container& Container::left() { return align((align_ | Align::left) & ~Align::right); }
Container& Container::bottom() { return align((align_ | Align::bottom) & ~Align::top); }
Container& Container::right() { return align((align_ | Align::right) & ~Align::left); }

void Container::setClip(bool clip) {
  WidgetGroup::setClip(clip);
  invalidate();
}

// A pad that was set wins even when it is 0; only an unset pad falls back to the background's
// inset. Pads are resolved against the container, while the size values are resolved against the
// child.
float Container::getPadTop() const {
  if (padTop_) return padTop_->get(this);
  return background_ ? background_->getTopHeight() : 0;
}
float Container::getPadLeft() const {
  if (padLeft_) return padLeft_->get(this);
  return background_ ? background_->getLeftWidth() : 0;
}
float Container::getPadBottom() const {
  if (padBottom_) return padBottom_->get(this);
  return background_ ? background_->getBottomHeight() : 0;
}
float Container::getPadRight() const {
  if (padRight_) return padRight_->get(this);
  return background_ ? background_->getRightWidth() : 0;
}

// The background's minimum is compared with the child's width before padding is added. A child of
// 100, a background minimum of 150 and pads of 10 on both sides give 150 + 20 = 170, unless the
// padded minimum is larger.
float Container::getPrefWidth() {
  float v = prefWidth_.get(actor_.get());
  if (background_) v = std::max(v, background_->getMinWidth());
  return std::max(getMinWidth(), v + getPadLeft() + getPadRight());
}
float Container::getPrefHeight() {
  float v = prefHeight_.get(actor_.get());
  if (background_) v = std::max(v, background_->getMinHeight());
  return std::max(getMinHeight(), v + getPadTop() + getPadBottom());
}
float Container::getMinWidth() { return minWidth_.get(actor_.get()) + getPadLeft() + getPadRight(); }
float Container::getMinHeight() { return minHeight_.get(actor_.get()) + getPadTop() + getPadBottom(); }
float Container::getMaxWidth() {
  float v = maxWidth_.get(actor_.get());
  // Padding is left off when there is no maximum; otherwise 0 would turn into a limit as small as
  // the pads.
  return v > 0 ? v + getPadLeft() + getPadRight() : 0;
}
float Container::getMaxHeight() {
  float v = maxHeight_.get(actor_.get());
  return v > 0 ? v + getPadTop() + getPadBottom() : 0;
}

// Works out the child's size first, then its position from the space left over. For example, a
// width of 200 with pads of 10 leaves 180; a fill of 0.5 gives 90, a minimum of 100 raises it to
// 100, and centring puts x at 10 + (180 - 100) / 2 = 50.
void Container::layout() {
  if (!actor_) return;
  float padLeft = getPadLeft(), padBottom = getPadBottom();
  float containerWidth = getWidth() - padLeft - getPadRight();
  float containerHeight = getHeight() - padBottom - getPadTop();
  float minW = minWidth_.get(actor_.get()), minH = minHeight_.get(actor_.get());
  float prefW = prefWidth_.get(actor_.get()), prefH = prefHeight_.get(actor_.get());
  float maxW = maxWidth_.get(actor_.get()), maxH = maxHeight_.get(actor_.get());

  // Without fill the preferred width is capped at the space available. With fill the preferred
  // width is ignored.
  float width = fillX_ > 0 ? containerWidth * fillX_ : std::min(prefW, containerWidth);
  // The minimum may push the child beyond the available space. The maximum is applied last, so it
  // wins when the two conflict.
  width = std::max(width, minW);
  if (maxW > 0) width = std::min(width, maxW);
  float height = fillY_ > 0 ? containerHeight * fillY_ : std::min(prefH, containerHeight);
  height = std::max(height, minH);
  if (maxH > 0) height = std::min(height, maxH);

  float x = padLeft;
  // Right is tested before left, and with neither bit set the child is centred. A child wider than
  // the space gives a negative remainder and sticks out on the side away from its alignment, or on
  // both when centred.
  if (Align::isRight(align_)) {
    x += containerWidth - width;
  } else if (!Align::isLeft(align_)) {
    x += (containerWidth - width) / 2;
  }
  float y = padBottom;
  // y grows upwards from the bottom pad, so aligning to the top adds the whole remainder.
  if (Align::isTop(align_)) {
    y += containerHeight - height;
  } else if (!Align::isBottom(align_)) {
    y += (containerHeight - height) / 2;
  }
  if (round_) {
    x = std::round(x);
    y = std::round(y);
    width = std::round(width);
    height = std::round(height);
  }
  actor_->setBounds(x, y, width, height);
  // The child's own layout runs after its bounds are set, because it depends on the size just
  // given.
  if (Layout* layout = actor_ ? actor_->asLayout() : nullptr) layout->validate();
}

// The transformed branch draws in the container's own coordinates, so the background starts at (0,
// 0). The other branch has no transform to lean on and draws it at the container's position.
void Container::draw(Batch& batch, float parentAlpha) {
  validate();
  auto drawBackground = [&](float x, float y) {
    if (!background_) return;
    const Color& color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    background_->draw(batch, x, y, getWidth(), getHeight());
  };
  if (drawsTransformed()) {
    applyTransform(batch, computeTransform());
    drawBackground(0, 0);
    if (getClip()) {
      float left = getPadLeft(), bottom = getPadBottom();
      // The clip area is the box inside the pads: 200 by 100 with pads of 10 leaves 180 by 80 at
      // (10, 10). When clipBegin returns false the children are skipped, and clipEnd must not be
      // called.
      if (clipBegin(left, bottom, getWidth() - left - getPadRight(), getHeight() - bottom - getPadTop())) {
        drawChildren(batch, parentAlpha);
        clipEnd();
      }
    } else {
      drawChildren(batch, parentAlpha);
    }
    resetTransform(batch);
  } else {
    drawBackground(getX(), getY());
    drawChildren(batch, parentAlpha);
  }
}

}  // namespace fw
