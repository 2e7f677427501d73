/*
 * Declares a layout group built around one child, with chained setters for size limits, padding,
 * fill and alignment. Size settings start out as values that ask the child itself, so an
 * unconfigured container reports the child's min and pref sizes plus padding. The size getters
 * include the padding, while the setters describe the child without it.
 */
#pragma once

#include <memory>
#include <optional>

#include "framework/scene/Value.h"
#include "framework/scene/WidgetGroup.h"

namespace fw {

class Drawable;

// Holds one actor, padded, sized between its min and max and aligned like
// a one-cell table. Touchable: children only.
class Container : public WidgetGroup {
 public:
  Container();
  explicit Container(std::shared_ptr<Actor> actor);

  void draw(Batch& batch, float parentAlpha) override;
  void layout() override;

  void setActor(std::shared_ptr<Actor> actor);
  Actor* getActor() const { return actor_.get(); }
  template <class T>
  T* getActor() const {
    // Gives null when there is no child or it is not a T.
    return dynamic_cast<T*>(actor_.get());
  }
  // Removing the held actor also empties the container.
  bool removeActor(const Actor* actor, bool unfocus = true) override;

  // The background's insets become the padding unless a pad was set.
  void setBackground(std::shared_ptr<Drawable> background);
  Container& background(std::shared_ptr<Drawable> background) {
    setBackground(std::move(background));
    return *this;
  }
  const std::shared_ptr<Drawable>& getBackground() const { return background_; }

  Container& size(Value size);
  Container& size(Value width, Value height);
  Container& width(Value width);
  Container& height(Value height);
  Container& minSize(Value size);
  Container& minSize(Value width, Value height);
  Container& minWidth(Value width);
  Container& minHeight(Value height);
  Container& prefSize(Value size);
  Container& prefSize(Value width, Value height);
  Container& prefWidth(Value width);
  Container& prefHeight(Value height);
  // 0 means no maximum.
  Container& maxSize(Value size);
  Container& maxSize(Value width, Value height);
  Container& maxWidth(Value width);
  Container& maxHeight(Value height);
  Container& pad(Value pad);
  Container& pad(Value top, Value left, Value bottom, Value right);
  Container& padTop(Value pad);
  Container& padLeft(Value pad);
  Container& padBottom(Value pad);
  Container& padRight(Value pad);
  Container& fill();
  Container& fillX();
  Container& fillY();
  Container& fill(float x, float y);
  Container& align(int align);
  Container& center() { return align(1); }
  Container& top();
  Container& left();
  Container& bottom();
  Container& right();
  void setClip(bool clip) override;
  // Does not request a layout; the new setting is used the next time one runs.
  void setRound(bool round) { round_ = round; }

  float getPadTop() const;
  float getPadLeft() const;
  float getPadBottom() const;
  float getPadRight() const;

  float getPrefWidth() override;
  float getPrefHeight() override;
  float getMinWidth() override;
  float getMinHeight() override;
  float getMaxWidth() override;
  float getMaxHeight() override;

 private:
  // Shared with the group's child list, and has to be changed together with it.
  std::shared_ptr<Actor> actor_;
  std::shared_ptr<Drawable> background_;
  Value minWidth_ = Value::minWidth(), minHeight_ = Value::minHeight();
  Value prefWidth_ = Value::prefWidth(), prefHeight_ = Value::prefHeight();
  // Zero stands for no maximum, both in layout and in the max getters.
  Value maxWidth_ = Value(0), maxHeight_ = Value(0);
  // Empty means not set, which differs from a pad of 0: only an empty one takes the background's
  // inset.
  std::optional<Value> padTop_, padLeft_, padBottom_, padRight_;
  // Fractions of the space inside the pads; 0 uses the preferred size instead.
  float fillX_ = 0, fillY_ = 0;
  // 1 is the centre value, the same one center() passes.
  int align_ = 1;
  // Rounds the child's position and size to whole units.
  bool round_ = true;
};

}  // namespace fw
