/*
 * Stores the layout settings of one table slot and the actor in it. Each setting can be unset,
 * which differs from zero: merge() skips unset ones, and the size and pad getters replace them
 * with a default. Setters return the cell for chaining and only store their value; they don't
 * invalidate the table, whereas setActor() does. Sizes and pads are Value objects, evaluated
 * against the actor each time a getter is called.
 */
#include "framework/scene/Cell.h"

#include <algorithm>

#include "framework/graphics/Align.h"
#include "framework/scene/Actor.h"
#include "framework/scene/Table.h"

namespace fw {

// Swaps the actor and keeps the table's children in step. Passing the actor already held does
// nothing, not even an invalidate; passing null empties the cell but leaves its settings.
Cell& Cell::setActor(std::shared_ptr<Actor> actor) {
  if (actor_ == actor) return *this;
  if (actor_ && table_ && actor_->getParent() == table_) {
    // Keep the cell: only the actor leaves.
    auto old = actor_;
    // Nulled before remove() so that the cell no longer names the actor while it leaves the table.
    // The local copy keeps the actor alive until then.
    actor_ = nullptr;
    old->remove();
  }
  actor_ = std::move(actor);
  if (actor_ && table_) table_->addActor(actor_);
  if (table_) table_->invalidate();
  return *this;
}

Cell& Cell::clearActor() { return setActor(nullptr); }

// The parameter hides the method of the same name, hence this->; space() and pad() do the same.
Cell& Cell::size(Value size) { return this->size(size, size); }
Cell& Cell::size(Value width, Value height) {
  // Minimum, preferred and maximum all become the same value, which fixes the width. A later
  // minWidth() or maxWidth() loosens just that one bound.
  minWidth_ = prefWidth_ = maxWidth_ = width;
  minHeight_ = prefHeight_ = maxHeight_ = height;
  return *this;
}
Cell& Cell::width(Value width) {
  minWidth_ = prefWidth_ = maxWidth_ = width;
  return *this;
}
Cell& Cell::height(Value height) {
  minHeight_ = prefHeight_ = maxHeight_ = height;
  return *this;
}
Cell& Cell::minSize(Value size) { return minSize(size, size); }
Cell& Cell::minSize(Value width, Value height) {
  minWidth_ = width;
  minHeight_ = height;
  return *this;
}
Cell& Cell::minWidth(Value width) {
  minWidth_ = width;
  return *this;
}
Cell& Cell::minHeight(Value height) {
  minHeight_ = height;
  return *this;
}
Cell& Cell::prefSize(Value size) { return prefSize(size, size); }
Cell& Cell::prefSize(Value width, Value height) {
  prefWidth_ = width;
  prefHeight_ = height;
  return *this;
}
Cell& Cell::prefWidth(Value width) {
  prefWidth_ = width;
  return *this;
}
Cell& Cell::prefHeight(Value height) {
  prefHeight_ = height;
  return *this;
}
Cell& Cell::maxSize(Value size) { return maxSize(size, size); }
Cell& Cell::maxSize(Value width, Value height) {
  maxWidth_ = width;
  maxHeight_ = height;
  return *this;
}
Cell& Cell::maxWidth(Value width) {
  maxWidth_ = width;
  return *this;
}
Cell& Cell::maxHeight(Value height) {
  maxHeight_ = height;
  return *this;
}

// Spacing is a plain number, unlike padding, which is a Value and can depend on the actor.
Cell& Cell::space(float space) { return this->space(space, space, space, space); }
Cell& Cell::space(float top, float left, float bottom, float right) {
  spaceTop_ = top;
  spaceLeft_ = left;
  spaceBottom_ = bottom;
  spaceRight_ = right;
  return *this;
}
Cell& Cell::spaceTop(float space) {
  spaceTop_ = space;
  return *this;
}
Cell& Cell::spaceLeft(float space) {
  spaceLeft_ = space;
  return *this;
}
Cell& Cell::spaceBottom(float space) {
  spaceBottom_ = space;
  return *this;
}
Cell& Cell::spaceRight(float space) {
  spaceRight_ = space;
  return *this;
}

Cell& Cell::pad(Value pad) { return this->pad(pad, pad, pad, pad); }
Cell& Cell::pad(Value top, Value left, Value bottom, Value right) {
  padTop_ = top;
  padLeft_ = left;
  padBottom_ = bottom;
  padRight_ = right;
  return *this;
}
Cell& Cell::padTop(Value pad) {
  padTop_ = pad;
  return *this;
}
Cell& Cell::padLeft(Value pad) {
  padLeft_ = pad;
  return *this;
}
Cell& Cell::padBottom(Value pad) {
  padBottom_ = pad;
  return *this;
}
Cell& Cell::padRight(Value pad) {
  padRight_ = pad;
  return *this;
}

// The float literals matter: fill(1, 1) would be ambiguous between the float and the bool
// overload.
Cell& Cell::fill() { return fill(1.0f, 1.0f); }
Cell& Cell::fillX() {
  fillX_ = 1;
  return *this;
}
Cell& Cell::fillY() {
  fillY_ = 1;
  return *this;
}
Cell& Cell::fill(float x, float y) {
  fillX_ = x;
  fillY_ = y;
  return *this;
}
// False stores an explicit 0 rather than unsetting the axis, so it still overrides a 1 when this
// cell is merged into another.
Cell& Cell::fill(bool x, bool y) { return fill(x ? 1.0f : 0.0f, y ? 1.0f : 0.0f); }

Cell& Cell::expand() { return expand(1, 1); }
Cell& Cell::expandX() {
  expandX_ = 1;
  return *this;
}
Cell& Cell::expandY() {
  expandY_ = 1;
  return *this;
}
Cell& Cell::expand(int x, int y) {
  expandX_ = x;
  expandY_ = y;
  return *this;
}
Cell& Cell::expand(bool x, bool y) { return expand(x ? 1 : 0, y ? 1 : 0); }

// Sets expand and fill together on both axes; growX() and growY() leave the other axis as it was.
Cell& Cell::grow() { return expand().fill(); }
Cell& Cell::growX() { return expandX().fillX(); }
Cell& Cell::growY() { return expandY().fillY(); }

Cell& Cell::uniform() { return uniform(true, true); }
Cell& Cell::uniformX() {
  uniformX_ = true;
  return *this;
}
Cell& Cell::uniformY() {
  uniformY_ = true;
  return *this;
}
Cell& Cell::uniform(bool x, bool y) {
  uniformX_ = x;
  uniformY_ = y;
  return *this;
}

Cell& Cell::colspan(int colspan) {
  // A span is at least one column: colspan(0) and colspan(-2) both store 1.
  colspan_ = std::max(1, colspan);
  return *this;
}

Cell& Cell::align(int align) {
  align_ = align;
  return *this;
}
Cell& Cell::center() { return align(Align::center); }
Cell& Cell::top() {
  // Sets one vertical bit and clears its opposite, leaving the horizontal bits alone. So
  // left().top() ends up with both left and top, and a following bottom() swaps only top for
  // bottom. An unset alignment starts from center.
  align_ = (align_.value_or(Align::center) | Align::top) & ~Align::bottom;
  return *this;
}
Cell& Cell::bottom() {
  align_ = (align_.value_or(Align::center) | Align::bottom) & ~Align::top;
  return *this;
}
Cell& Cell::left() {
  align_ = (align_.value_or(Align::center) | Align::left) & ~Align::right;
  return *this;
}
Cell& Cell::right() {
  align_ = (align_.value_or(Align::center) | Align::right) & ~Align::left;
  return *this;
}

Cell& Cell::row() {
  // The table decides which cell comes back, so calls chained after row() act on that cell, not
  // necessarily on this one. Without a table the cell returns itself.
  if (table_) return table_->row();
  return *this;
}

// The cell's own value or the default one, read in place: copying a Value
// copies its function.
float Cell::prefWidthValue() const {
  // An empty cell passes a null actor to the Value; the other getters here do too.
  return (prefWidth_ ? *prefWidth_ : Value::prefWidth()).get(actor_.get());
}
float Cell::prefHeightValue() const {
  return (prefHeight_ ? *prefHeight_ : Value::prefHeight()).get(actor_.get());
}
// An unset pad counts as 0 without evaluating a Value.
float Cell::padTopValue() const { return padTop_ ? padTop_->get(actor_.get()) : 0; }
float Cell::padLeftValue() const { return padLeft_ ? padLeft_->get(actor_.get()) : 0; }
float Cell::padBottomValue() const { return padBottom_ ? padBottom_->get(actor_.get()) : 0; }
float Cell::padRightValue() const { return padRight_ ? padRight_->get(actor_.get()) : 0; }

float Cell::minWidthValue() const {
  return (minWidth_ ? *minWidth_ : Value::minWidth()).get(actor_.get());
}
float Cell::minHeightValue() const {
  return (minHeight_ ? *minHeight_ : Value::minHeight()).get(actor_.get());
}
float Cell::maxWidthValue() const {
  return (maxWidth_ ? *maxWidth_ : Value::maxWidth()).get(actor_.get());
}
float Cell::maxHeightValue() const {
  return (maxHeight_ ? *maxHeight_ : Value::maxHeight()).get(actor_.get());
}

// Lays the other cell's settings over this one: whatever is set there wins, whatever is unset
// leaves the value here alone. With padTop 5 and fillX 1 here, and padTop unset and fillX 0 there,
// the result is padTop 5 and fillX 0. When several cells are merged in turn, the last one that
// sets a field decides it. The actor and the table are not touched.
void Cell::merge(const Cell& other) {
  // Generic because the fields hold different types. The test is for being set, not for being
  // nonzero.
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(minWidth_, other.minWidth_);
  take(minHeight_, other.minHeight_);
  take(prefWidth_, other.prefWidth_);
  take(prefHeight_, other.prefHeight_);
  take(maxWidth_, other.maxWidth_);
  take(maxHeight_, other.maxHeight_);
  take(spaceTop_, other.spaceTop_);
  take(spaceLeft_, other.spaceLeft_);
  take(spaceBottom_, other.spaceBottom_);
  take(spaceRight_, other.spaceRight_);
  take(padTop_, other.padTop_);
  take(padLeft_, other.padLeft_);
  take(padBottom_, other.padBottom_);
  take(padRight_, other.padRight_);
  take(fillX_, other.fillX_);
  take(fillY_, other.fillY_);
  take(align_, other.align_);
  take(expandX_, other.expandX_);
  take(expandY_, other.expandY_);
  take(colspan_, other.colspan_);
  take(uniformX_, other.uniformX_);
  take(uniformY_, other.uniformY_);
}

// Unsets every field that merge() copies, so merging this cell into another then changes nothing.
// A setting added to the class belongs in both lists.
void Cell::clearValues() {
  minWidth_.reset();
  minHeight_.reset();
  prefWidth_.reset();
  prefHeight_.reset();
  maxWidth_.reset();
  maxHeight_.reset();
  spaceTop_.reset();
  spaceLeft_.reset();
  spaceBottom_.reset();
  spaceRight_.reset();
  padTop_.reset();
  padLeft_.reset();
  padBottom_.reset();
  padRight_.reset();
  fillX_.reset();
  fillY_.reset();
  align_.reset();
  expandX_.reset();
  expandY_.reset();
  colspan_.reset();
  uniformX_.reset();
  uniformY_.reset();
}

// Gives each setting a concrete value except the uniform flags, which stay unset. A cell prepared
// this way works as the base for merge(); as the source it would overwrite everything but those
// flags.
void Cell::setDefaultValues() {
  minWidth_ = Value::minWidth();
  minHeight_ = Value::minHeight();
  prefWidth_ = Value::prefWidth();
  prefHeight_ = Value::prefHeight();
  maxWidth_ = Value::maxWidth();
  maxHeight_ = Value::maxHeight();
  spaceTop_ = spaceLeft_ = spaceBottom_ = spaceRight_ = 0.0f;
  padTop_ = padLeft_ = padBottom_ = padRight_ = Value(0);
  fillX_ = fillY_ = 0.0f;
  align_ = Align::center;
  expandX_ = expandY_ = 0;
  colspan_ = 1;
  uniformX_.reset();
  uniformY_.reset();
}

}  // namespace fw
