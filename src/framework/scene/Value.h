#pragma once

#include <functional>

namespace fw {

class Actor;

// A size that layouts compute when they need it: a fixed number, or one
// read from the actor in the cell (its min/pref/max size), or any function
// of that actor.
class Value {
 public:
  using Fn = std::function<float(const Actor* context)>;

  // A fixed value.
  Value(float value = 0) : fixed_(value) {}  // NOLINT: numbers convert
  static Value of(Fn fn);

  float get(const Actor* context = nullptr) const { return fn_ ? fn_(context) : fixed_; }
  bool isFixed() const { return !fn_; }

  // The context actor's layout sizes; for an actor that is not a widget,
  // its size (0 without an actor).
  static const Value& minWidth();
  static const Value& minHeight();
  static const Value& prefWidth();
  static const Value& prefHeight();
  static const Value& maxWidth();
  static const Value& maxHeight();
  // A fraction of the given actor's width or height (of the context actor
  // when null).
  static Value percentWidth(float fraction, const Actor* actor = nullptr);
  static Value percentHeight(float fraction, const Actor* actor = nullptr);

 private:
  float fixed_ = 0;
  Fn fn_;
};

}  // namespace fw
