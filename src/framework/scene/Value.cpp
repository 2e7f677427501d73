/*
 * Builds size values that are worked out at each get() instead of being stored. The factories all
 * go through of(), which puts a function into fn_. The min, pref and max readers ask the context
 * actor's Layout when it has one and fall back to its plain width or height.
 */
#include "framework/scene/Value.h"

#include "framework/scene/Actor.h"
#include "framework/scene/Layout.h"

namespace fw {

namespace {

// Reading a size changes no state that callers see; the layout interface
// is not const only because it caches.
Layout* asLayout(const Actor* actor) { return actor ? const_cast<Actor*>(actor)->asLayout() : nullptr; }

}  // namespace

// An empty fn leaves the value fixed at 0, since get() then reads fixed_.
Value Value::of(Fn fn) {
  Value value;
  value.fn_ = std::move(fn);
  return value;
}

// Built on the first call and then shared: the lambda captures nothing, so one instance serves
// every actor.
const Value& Value::minWidth() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getMinWidth();
    return a ? a->getWidth() : 0.0f;
  });
  return value;
}

const Value& Value::minHeight() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getMinHeight();
    return a ? a->getHeight() : 0.0f;
  });
  return value;
}

const Value& Value::prefWidth() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getPrefWidth();
    return a ? a->getWidth() : 0.0f;
  });
  return value;
}

const Value& Value::prefHeight() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getPrefHeight();
    return a ? a->getHeight() : 0.0f;
  });
  return value;
}

const Value& Value::maxWidth() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getMaxWidth();
    return a ? a->getWidth() : 0.0f;
  });
  return value;
}

const Value& Value::maxHeight() {
  static const Value value = of([](const Actor* a) {
    if (auto* l = asLayout(a)) return l->getMaxHeight();
    return a ? a->getHeight() : 0.0f;
  });
  return value;
}

Value Value::percentWidth(float fraction, const Actor* actor) {
  // The actor is captured as a bare pointer and must outlive the value. With fraction 0.5 and an
  // actor 200 wide, get() gives 100.
  return of([fraction, actor](const Actor* context) {
    const Actor* a = actor ? actor : context;
    return a ? a->getWidth() * fraction : 0.0f;
  });
}

Value Value::percentHeight(float fraction, const Actor* actor) {
  return of([fraction, actor](const Actor* context) {
    const Actor* a = actor ? actor : context;
    return a ? a->getHeight() * fraction : 0.0f;
  });
}

}  // namespace fw
