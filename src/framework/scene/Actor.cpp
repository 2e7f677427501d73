/*
 * Implements the base node of the scene tree: geometry, actions, event dispatch and coordinate
 * conversion. Parent and stage are plain pointers set from outside, while listeners and actions
 * are shared pointers owned by the lists here. Callbacks may change those lists or take actors off
 * the stage, so act and notify walk copies. Each actor's position, scale and rotation map its
 * local space to its parent's, and longer conversions repeat that step along the parent chain.
 * Input focus and clipping go through the stage.
 */
#include "framework/scene/Actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Action.h"
#include "framework/scene/EventListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/Stage.h"

namespace fw {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

}  // namespace

Actor::Actor() = default;

Actor::~Actor() {
  // Others may still share an action, so its plain pointer to this actor is cleared before the
  // actor goes away.
  for (auto& action : actions_) action->setActor(nullptr);
}

// Defined here because turning a Group pointer into an Actor pointer needs the full Group class.
Actor* Actor::parentAsActor() const { return parent_; }

void Actor::act(float delta) {
  // An actor taken off the stage stops acting, so the rest of a removed
  // actor's sequence (a pending callback) never runs.
  if (!stage_ || actions_.empty()) return;
  // Actions may add or remove others while they run. The copy keeps the loop valid and the actions
  // alive; one added now first runs on the next call.
  std::vector<std::shared_ptr<Action>> snapshot = actions_;
  for (auto& action : snapshot) {
    // Skips an action that an earlier one in this pass has removed.
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) continue;
    bool done = action->act(delta);
    if (done) {
      // Looked up again, since act may have changed the list or already removed this action.
      auto it = std::find(actions_.begin(), actions_.end(), action);
      if (it != actions_.end()) {
        actions_.erase(it);
        action->setActor(nullptr);
      }
    }
    // The action may have taken this actor off the stage, which ends the pass for the remaining
    // ones.
    if (!stage_) return;
  }
}

// Sends the event down from the root through the capture listeners, then back up through the
// ordinary ones. For a button in a group in a root the order is root, group, button for capture,
// then button, group, root. A stop ends the walk after the current actor. Returns whether the
// event was cancelled, not whether it was handled.
bool Actor::fire(Event& event) {
  if (!event.getStage()) event.setStage(stage_);
  event.setTarget(this);

  // Keep the whole chain alive: listeners may remove actors on the way.
  std::vector<Actor*> ascendants;
  // The path is fixed before the first listener runs, so removing an actor midway does not change
  // who is told. An actor not owned by a shared pointer gives an empty lock and is not kept alive.
  std::vector<std::shared_ptr<Actor>> keepAlive;
  for (Actor* a = parent_; a; a = a->parent_) {
    ascendants.push_back(a);
    if (auto strong = a->weak_from_this().lock()) keepAlive.push_back(std::move(strong));
  }
  auto self = weak_from_this().lock();

  for (auto it = ascendants.rbegin(); it != ascendants.rend(); ++it) {
    (*it)->notify(event, true);
    if (event.isStopped()) return event.isCancelled();
  }
  notify(event, true);
  if (event.isStopped()) return event.isCancelled();

  notify(event, false);
  // An event that does not bubble still went through the ancestors' capture listeners; it just
  // skips their ordinary ones.
  if (!event.getBubbles() || event.isStopped()) return event.isCancelled();
  for (Actor* a : ascendants) {
    a->notify(event, false);
    if (event.isStopped()) return event.isCancelled();
  }
  return event.isCancelled();
}

// Tells this actor's listeners from one of the two lists. Stopping the event does not cut this
// loop short: the other listeners on the same actor still hear it, and fire checks the stop
// between actors.
bool Actor::notify(Event& event, bool capture) {
  auto& list = capture ? captureListeners_ : listeners_;
  if (list.empty()) return event.isCancelled();
  event.setListenerActor(this);
  event.setCapture(capture);
  if (!event.getStage()) event.setStage(stage_);

  auto self = weak_from_this().lock();
  // Listeners may add or remove listeners. One removed during the loop still gets this event, and
  // one added waits for the next.
  std::vector<std::shared_ptr<EventListener>> snapshot = list;
  for (auto& listener : snapshot) {
    if (listener->handle(event)) {
      event.handle();
      auto* input = dynamic_cast<InputEvent*>(&event);
      // A listener that handles a touchDown is registered with the stage for that pointer and
      // button, in the capture phase as well.
      if (input && input->getType() == InputEvent::Type::touchDown && event.getStage()) {
        event.getStage()->addTouchFocus(listener, this, input->getTarget(), input->getPointer(), input->getButton());
      }
    }
  }
  return event.isCancelled();
}

// Takes local coordinates. The far edges are excluded: with width 100, x 0 hits and x 100 misses,
// so neighbours do not both claim a shared edge. With touchable false the touchable setting is
// ignored, but a hidden actor is still missed.
Actor* Actor::hit(float x, float y, bool touchable) {
  if (touchable && touchable_ != Touchable::enabled) return nullptr;
  if (!visible_) return nullptr;
  return x >= 0 && x < width_ && y >= 0 && y < height_ ? this : nullptr;
}

bool Actor::remove() {
  if (!parent_) return false;
  return parent_->removeActor(this, true);
}

// Refuses null and a listener already in this list. The two lists are checked apart, so one
// listener may be in both.
bool Actor::addTo(std::vector<std::shared_ptr<EventListener>>& list, std::shared_ptr<EventListener> listener) {
  if (!listener) return false;
  if (std::find(list.begin(), list.end(), listener) != list.end()) return false;
  list.push_back(std::move(listener));
  return true;
}

bool Actor::addListener(std::shared_ptr<EventListener> listener) { return addTo(listeners_, std::move(listener)); }

// Matches by address. Erasing may destroy the listener if the list held the last reference.
bool Actor::removeListener(const EventListener* listener) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.get() == listener; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

bool Actor::addCaptureListener(std::shared_ptr<EventListener> listener) {
  return addTo(captureListeners_, std::move(listener));
}

bool Actor::removeCaptureListener(const EventListener* listener) {
  auto it =
      std::find_if(captureListeners_.begin(), captureListeners_.end(), [&](auto& l) { return l.get() == listener; });
  if (it == captureListeners_.end()) return false;
  captureListeners_.erase(it);
  return true;
}

void Actor::clearListeners() {
  listeners_.clear();
  captureListeners_.clear();
}

void Actor::addAction(std::shared_ptr<Action> action) {
  if (!action) return;
  // Set before the push, since the pointer is empty once it has been moved.
  action->setActor(this);
  actions_.push_back(std::move(action));
}

void Actor::removeAction(const Action* action) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [&](auto& a) { return a.get() == action; });
  if (it == actions_.end()) return;
  // This copy keeps the action alive past the erase, so that it can still be detached.
  auto removed = *it;
  actions_.erase(it);
  removed->setActor(nullptr);
}

void Actor::clearActions() {
  // The list is emptied before the actions are detached, so code run by setActor sees no actions
  // here. A pass of act in progress skips them too, as it no longer finds them in the list.
  auto removed = std::move(actions_);
  actions_.clear();
  for (auto& action : removed) action->setActor(nullptr);
}

void Actor::clear() {
  clearActions();
  clearListeners();
}

// An actor counts as its own descendant, and so as its own ascendant in isAscendantOf.
bool Actor::isDescendantOf(const Actor* actor) const {
  if (!actor) return false;
  for (const Actor* a = this; a; a = a->parent_) {
    if (a == actor) return true;
  }
  return false;
}

bool Actor::isAscendantOf(const Actor* actor) const { return actor && actor->isDescendantOf(this); }

// Checks this actor as well as its ancestors.
bool Actor::ancestorsVisible() const {
  for (const Actor* a = this; a; a = a->parent_) {
    if (!a->visible_) return false;
  }
  return true;
}

bool Actor::hasKeyboardFocus() const { return stage_ && stage_->getKeyboardFocus() == this; }
bool Actor::hasScrollFocus() const { return stage_ && stage_->getScrollFocus() == this; }
bool Actor::isTouchFocusTarget() const { return stage_ && stage_->isTouchFocusTarget(this); }
bool Actor::isTouchFocusListener() const { return stage_ && stage_->isTouchFocusListenerActor(this); }

// With x 10 and width 40, left gives 10, centre 30 and right 50.
float Actor::getX(int alignment) const {
  float x = x_;
  if (Align::isRight(alignment)) {
    x += width_;
  } else if (Align::isCenterHorizontal(alignment)) {
    x += width_ / 2;
  }
  return x;
}

float Actor::getY(int alignment) const {
  float y = y_;
  if (Align::isTop(alignment)) {
    y += height_;
  } else if (Align::isCenterVertical(alignment)) {
    y += height_ / 2;
  }
  return y;
}

void Actor::setX(float x) {
  // An unchanged value is ignored, so positionChanged runs just for real moves. The other setters
  // guard their callbacks in the same way.
  if (x_ != x) {
    x_ = x;
    positionChanged();
  }
}

// The reverse of getX: placing the right edge at 50 with width 40 stores 10.
void Actor::setX(float x, int alignment) {
  if (Align::isRight(alignment)) {
    x -= width_;
  } else if (Align::isCenterHorizontal(alignment)) {
    x -= width_ / 2;
  }
  setX(x);
}

void Actor::setY(float y) {
  if (y_ != y) {
    y_ = y;
    positionChanged();
  }
}

void Actor::setY(float y, int alignment) {
  if (Align::isTop(alignment)) {
    y -= height_;
  } else if (Align::isCenterVertical(alignment)) {
    y -= height_ / 2;
  }
  setY(y);
}

void Actor::setPosition(float x, float y) {
  // Both axes are stored before the single callback, so it does not see a half-made move.
  if (x_ != x || y_ != y) {
    x_ = x;
    y_ = y;
    positionChanged();
  }
}

void Actor::setPosition(float x, float y, int alignment) {
  if (Align::isRight(alignment)) {
    x -= width_;
  } else if (Align::isCenterHorizontal(alignment)) {
    x -= width_ / 2;
  }
  if (Align::isTop(alignment)) {
    y -= height_;
  } else if (Align::isCenterVertical(alignment)) {
    y -= height_ / 2;
  }
  setPosition(x, y);
}

void Actor::moveBy(float x, float y) {
  if (x != 0 || y != 0) {
    x_ += x;
    y_ += y;
    positionChanged();
  }
}

void Actor::setWidth(float width) {
  if (width_ != width) {
    width_ = width;
    sizeChanged();
  }
}

void Actor::setHeight(float height) {
  if (height_ != height) {
    height_ = height;
    sizeChanged();
  }
}

void Actor::setSize(float width, float height) {
  if (width_ != width || height_ != height) {
    width_ = width;
    height_ = height;
    sizeChanged();
  }
}

void Actor::sizeBy(float width, float height) {
  if (width != 0 || height != 0) setSize(width_ + width, height_ + height);
}

void Actor::setBounds(float x, float y, float width, float height) {
  // positionChanged runs while the old size is still in place; sizeChanged then sees both new
  // values.
  setPosition(x, y);
  setSize(width, height);
}

// Works from the current size, and setSize does not adjust the result, so call it again after
// resizing if the origin should follow. An axis the alignment does not name gets its middle: width
// 40 gives 20.
void Actor::setOrigin(int alignment) {
  if (Align::isLeft(alignment)) {
    originX_ = 0;
  } else if (Align::isRight(alignment)) {
    originX_ = width_;
  } else {
    originX_ = width_ / 2;
  }
  if (Align::isBottom(alignment)) {
    originY_ = 0;
  } else if (Align::isTop(alignment)) {
    originY_ = height_;
  } else {
    originY_ = height_ / 2;
  }
}

void Actor::setScaleX(float scaleX) {
  if (scaleX_ != scaleX) {
    scaleX_ = scaleX;
    scaleChanged();
  }
}

void Actor::setScaleY(float scaleY) {
  if (scaleY_ != scaleY) {
    scaleY_ = scaleY;
    scaleChanged();
  }
}

void Actor::setScale(float scaleX, float scaleY) {
  if (scaleX_ != scaleX || scaleY_ != scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    scaleChanged();
  }
}

void Actor::setRotation(float degrees) {
  // Angles are compared as given, so going from 0 to 360 counts as a change.
  if (rotation_ != degrees) {
    rotation_ = degrees;
    rotationChanged();
  }
}

// The huge index is clamped to the last place by setZIndex.
void Actor::toFront() { setZIndex(std::numeric_limits<int>::max()); }

void Actor::toBack() { setZIndex(0); }

// Moves this actor within its parent's child list and returns true if the order changed. Without a
// parent or siblings there is nothing to reorder.
bool Actor::setZIndex(int index) {
  if (!parent_) return false;
  auto& children = parent_->children_;
  if (children.size() <= 1) return false;
  int last = static_cast<int>(children.size()) - 1;
  index = std::clamp(index, 0, last);
  auto it = std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == this; });
  if (it == children.end()) return false;
  int current = static_cast<int>(it - children.begin());
  if (current == index) return false;
  // The list may hold the last reference, so this one keeps the actor alive between erase and
  // insert.
  std::shared_ptr<Actor> self = *it;
  children.erase(it);
  // The index is the final place, so it needs no correction for the erase: moving A to 2 in A, B,
  // C leaves B, C, and inserting at 2 gives B, C, A.
  children.insert(children.begin() + index, std::move(self));
  return true;
}

int Actor::getZIndex() const {
  if (!parent_) return -1;
  auto& children = parent_->children_;
  auto it = std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == this; });
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

// Uses the actor's own x and y, so the batch transform must be that of the parent's space.
bool Actor::clipBegin() { return clipBegin(x_, y_, width_, height_); }

// Call clipEnd just when this returns true. An empty area or a missing stage pushes nothing, and a
// clipEnd would then pop a clip that belongs to someone else.
bool Actor::clipBegin(float x, float y, float width, float height) {
  if (width <= 0 || height <= 0 || !stage_) return false;
  Batch& batch = stage_->getBatch();
  Rectangle scissor = stage_->getViewport().calculateScissors(batch.getTransformMatrix(), Rectangle(x, y, width, height));
  // Quads queued earlier must be drawn before the scissor changes, or they would be clipped too.
  if (batch.isDrawing()) batch.flush();
  return stage_->getScissorStack().pushScissors(scissor);
}

void Actor::clipEnd() {
  if (!stage_) return;
  Batch& batch = stage_->getBatch();
  // Draws the clipped quads while their scissor still applies.
  if (batch.isDrawing()) batch.flush();
  stage_->getScissorStack().popScissors();
}

Vector2 Actor::screenToLocalCoordinates(Vector2 screenCoords) const {
  if (!stage_) return screenCoords;
  return stageToLocalCoordinates(stage_->screenToStageCoordinates(screenCoords));
}

Vector2 Actor::stageToLocalCoordinates(Vector2 stageCoords) const {
  // Recursion reaches the root first, so the point passes through each ancestor from the top down
  // before this actor's own step.
  if (parent_) stageCoords = parent_->stageToLocalCoordinates(stageCoords);
  return parentToLocalCoordinates(stageCoords);
}

// Undoes localToParentCoordinates in reverse order: position, rotation, then scale, all about the
// origin. With x 100, originX 10 and scaleX 2, parent 130 gives (130 - 100 - 10) / 2 + 10 = 20.
Vector2 Actor::parentToLocalCoordinates(Vector2 p) const {
  if (rotation_ == 0) {
    if (scaleX_ == 1 && scaleY_ == 1) {
      p.x -= x_;
      p.y -= y_;
    } else {
      p.x = (p.x - x_ - originX_) / scaleX_ + originX_;
      p.y = (p.y - y_ - originY_) / scaleY_ + originY_;
    }
  } else {
    float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
    float tox = p.x - x_ - originX_;
    float toy = p.y - y_ - originY_;
    // Turns by the negative angle, which is why the signs of the sine terms differ from
    // localToParentCoordinates.
    p.x = (tox * c + toy * s) / scaleX_ + originX_;
    p.y = (tox * -s + toy * c) / scaleY_ + originY_;
  }
  return p;
}

// Scales about the origin, rotates, then moves to the position. Local 20 with x 100, originX 10
// and scaleX 2 gives (20 - 10) * 2 + 10 + 100 = 130.
Vector2 Actor::localToParentCoordinates(Vector2 p) const {
  if (rotation_ == 0) {
    if (scaleX_ == 1 && scaleY_ == 1) {
      p.x += x_;
      p.y += y_;
    } else {
      p.x = (p.x - originX_) * scaleX_ + originX_ + x_;
      p.y = (p.y - originY_) * scaleY_ + originY_ + y_;
    }
  } else {
    float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
    float tox = (p.x - originX_) * scaleX_;
    float toy = (p.y - originY_) * scaleY_;
    p.x = tox * c - toy * s + originX_ + x_;
    p.y = tox * s + toy * c + originY_ + y_;
  }
  return p;
}

Vector2 Actor::localToStageCoordinates(Vector2 localCoords) const {
  return localToAscendantCoordinates(nullptr, localCoords);
}

Vector2 Actor::localToScreenCoordinates(Vector2 localCoords) const {
  if (!stage_) return localCoords;
  return stage_->stageToScreenCoordinates(localToStageCoordinates(localCoords));
}

// Stops before applying the ascendant's own transform, so the result is in its local space. With
// null, or an actor that is not on the parent chain, the walk runs past the root and gives stage
// coordinates.
Vector2 Actor::localToAscendantCoordinates(const Actor* ascendant, Vector2 localCoords) const {
  for (const Actor* a = this; a; a = a->parent_) {
    if (a == ascendant) break;
    localCoords = a->localToParentCoordinates(localCoords);
  }
  return localCoords;
}

// Goes up to the stage and down again, so the two actors need no direct relation but must share a
// root for the result to mean anything.
Vector2 Actor::localToActorCoordinates(const Actor& actor, Vector2 localCoords) const {
  return actor.stageToLocalCoordinates(localToStageCoordinates(localCoords));
}

// Stores the pointer and nothing else; the parent's child list is not touched here.
void Actor::setParent(Group* parent) { parent_ = parent; }

void Actor::setStage(Stage* stage) { stage_ = stage; }

}  // namespace fw
