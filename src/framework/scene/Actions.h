/*
 * Builds the stock actions as shared pointers, so that animations read as nested calls. It keeps
 * no state: each call makes a new action, which an actor runs once it is given to Actor::addAction
 * or as part of another action that is. An action stores a single actor and a single target, so
 * make a new one for each actor instead of sharing it.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/graphics/Align.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Interpolation.h"
#include "framework/scene/actions/AlphaAction.h"
#include "framework/scene/actions/ColorAction.h"
#include "framework/scene/actions/DelayAction.h"
#include "framework/scene/actions/MoveByAction.h"
#include "framework/scene/actions/MoveToAction.h"
#include "framework/scene/actions/ParallelAction.h"
#include "framework/scene/actions/RemoveActorAction.h"
#include "framework/scene/actions/RepeatAction.h"
#include "framework/scene/actions/RunnableAction.h"
#include "framework/scene/actions/SequenceAction.h"
#include "framework/scene/actions/SizeToAction.h"
#include "framework/scene/actions/VisibleAction.h"

namespace fw {

// Short names for making actions. Without an interpolation, linear.
class Actions {
 public:
  using Interp = std::optional<Interpolation>;

  // The duration defaults to 0 here and in the other timed makers that can do without one. An
  // empty interpolation is handed on as it is.
  static std::shared_ptr<ColorAction> color(const Color& color, float duration = 0, Interp interpolation = {}) {
    return std::make_shared<ColorAction>(color, duration, interpolation);
  }
  static std::shared_ptr<AlphaAction> alpha(float alpha, float duration = 0, Interp interpolation = {}) {
    return std::make_shared<AlphaAction>(alpha, duration, interpolation);
  }
  // From the current alpha to 1 / to 0.
  static std::shared_ptr<AlphaAction> fadeIn(float duration, Interp interpolation = {}) {
    // The end value is fixed at 1 and the start is whatever alpha the actor has, so fading in an
    // actor that is already opaque shows no change.
    return alpha(1, duration, interpolation);
  }
  static std::shared_ptr<AlphaAction> fadeOut(float duration, Interp interpolation = {}) {
    return alpha(0, duration, interpolation);
  }
  static std::shared_ptr<MoveToAction> moveTo(float x, float y, float duration = 0, Interp interpolation = {}) {
    // Here x and y name the actor's bottom left corner; moveToAligned lets another corner, edge or
    // the centre land on the point.
    return std::make_shared<MoveToAction>(x, y, Align::bottomLeft, duration, interpolation);
  }
  static std::shared_ptr<MoveToAction> moveToAligned(float x, float y, int alignment, float duration = 0,
                                                     Interp interpolation = {}) {
    return std::make_shared<MoveToAction>(x, y, alignment, duration, interpolation);
  }
  // The amounts are an offset, unlike moveTo, which takes a destination.
  static std::shared_ptr<MoveByAction> moveBy(float amountX, float amountY, float duration = 0,
                                              Interp interpolation = {}) {
    return std::make_shared<MoveByAction>(amountX, amountY, duration, interpolation);
  }
  static std::shared_ptr<SizeToAction> sizeTo(float width, float height, float duration = 0,
                                              Interp interpolation = {}) {
    return std::make_shared<SizeToAction>(width, height, duration, interpolation);
  }
  static std::shared_ptr<DelayAction> delay(float duration, std::shared_ptr<Action> action = nullptr) {
    return std::make_shared<DelayAction>(duration, std::move(action));
  }
  // The action owns the function until it is destroyed, so whatever a lambda captures by reference
  // must still exist when the action runs.
  static std::shared_ptr<RunnableAction> run(std::function<void()> runnable) {
    return std::make_shared<RunnableAction>(std::move(runnable));
  }
  // Takes shared pointers to different action types and converts each to a pointer to Action,
  // keeping the argument order. A bare nullptr does not compile, because A cannot be deduced from
  // it. For example, sequence(fadeOut(0.5f), removeActor()) lists the fade first and the removal
  // second.
  template <class... A>
  static std::shared_ptr<SequenceAction> sequence(std::shared_ptr<A>... actions) {
    return std::make_shared<SequenceAction>(std::vector<std::shared_ptr<Action>>{std::move(actions)...});
  }
  template <class... A>
  static std::shared_ptr<ParallelAction> parallel(std::shared_ptr<A>... actions) {
    return std::make_shared<ParallelAction>(std::vector<std::shared_ptr<Action>>{std::move(actions)...});
  }
  static std::shared_ptr<RepeatAction> repeat(int count, std::shared_ptr<Action> action) {
    return std::make_shared<RepeatAction>(count, std::move(action));
  }
  // Goes through the same RepeatAction as repeat, with kForever in place of a count.
  static std::shared_ptr<RepeatAction> forever(std::shared_ptr<Action> action) {
    return std::make_shared<RepeatAction>(RepeatAction::kForever, std::move(action));
  }
  static std::shared_ptr<VisibleAction> visible(bool visible) { return std::make_shared<VisibleAction>(visible); }
  static std::shared_ptr<VisibleAction> show() { return visible(true); }
  static std::shared_ptr<VisibleAction> hide() { return visible(false); }
  static std::shared_ptr<RemoveActorAction> removeActor() { return std::make_shared<RemoveActorAction>(); }
  // Removes another actor than the one running the action.
  static std::shared_ptr<RemoveActorAction> removeActor(Actor* target) {
    auto action = removeActor();
    // Setting the target marks it as chosen, so the later setActor call from addAction does not
    // overwrite it. A null target clears that mark, and the action then falls back to the actor
    // running it. The action holds a raw pointer and does not keep the target alive.
    action->setTarget(target);
    return action;
  }
};

}  // namespace fw
