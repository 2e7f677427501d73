/*
 * Drives a tree of actors: act() advances it, draw() renders it and the input methods turn window
 * events into scene events fired on actors. A press is hit-tested and fired on the actor found;
 * entries added through addTouchFocus() then receive that pointer's drags and release without
 * another hit test. Keys and wheel go to weakly held focus actors, with the root as fallback.
 * Listeners may change the focus or the tree during an event, so the drag and release loops walk
 * copies. Hover is tracked per touch pointer and for the mouse, and act() refreshes it from the
 * stored positions.
 */
#include "framework/scene/Stage.h"

#include <algorithm>
#include <climits>

#include "framework/graphics/Batch.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/EventListener.h"
#include "framework/scene/FocusListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"

namespace fw {

Stage::Stage(std::shared_ptr<Viewport> viewport, std::shared_ptr<Batch> batch)
    : viewport_(std::move(viewport)), batch_(std::move(batch)), root_(std::make_shared<Group>()) {
  if (!batch_) {
    batch_ = std::make_shared<SpriteBatch>();
    ownsBatch_ = true;
  }
  root_->setStage(this);
}

// Touch focus is dropped without touch-up events here. The root can outlive the stage through
// shared pointers, so its link back is cleared.
Stage::~Stage() {
  touchFocuses_.clear();
  if (root_) root_->setStage(nullptr);
}

void Stage::act(float delta) {
  // Enter and exit also happen when actors move under a still pointer.
  for (int pointer = 0; pointer < kMaxPointers; ++pointer) {
    // A touched pointer is hit-tested again at its last position. After a release, the actor it
    // was over gets one exit with no related actor; the reset before firing keeps the next call
    // from repeating it.
    PointerState& state = pointers_[pointer];
    auto overLast = state.overActor.lock();
    if (state.touched) {
      fireEnterAndExit(overLast.get(), state.screenX, state.screenY, pointer, pointer);
    } else if (overLast) {
      state.overActor.reset();
      InputEvent event = screenEvent(InputEvent::Type::exit, state.screenX, state.screenY);
      event.setPointer(pointer);
      event.setRelatedActor(nullptr);
      overLast->fire(event);
    }
  }
  // The mouse has no slot in pointers_: index -1 selects mouseOverActor_. Until the first
  // mouseMoved() this step is skipped.
  if (mouseSeen_) fireEnterAndExit(mouseOverActor_.lock().get(), mouseScreenX_, mouseScreenY_, -1, -1);
  // The copy keeps this root alive if something run by act() calls setRoot().
  auto root = root_;
  root->act(delta);
}

void Stage::draw() {
  if (!viewport_) return;
  viewport_->apply();
  OrthographicCamera& camera = *viewport_->getCamera();
  // The combined matrix is read below, so the camera is updated first.
  camera.update();
  if (!root_->isVisible()) return;
  batch_->setProjectionMatrix(camera.combined);
  batch_->begin();
  root_->draw(*batch_, 1);
  batch_->end();
}

void Stage::setRoot(std::shared_ptr<Group> root) {
  if (!root) return;
  // The new root must not stay a child of another group. The old root is detached before the new
  // one gets the stage, an order that also works when both are the same group.
  if (Group* parent = root->getParent()) parent->removeActor(root.get(), false);
  if (root_) root_->setStage(nullptr);
  root_ = std::move(root);
  root_->setStage(this);
}

void Stage::addActor(std::shared_ptr<Actor> actor) { root_->addActor(std::move(actor)); }

const std::vector<std::shared_ptr<Actor>>& Stage::getActors() const { return root_->getChildren(); }

void Stage::clear() {
  // Focus goes first, while the actors are still in the tree, so their listeners get the
  // focus-loss and touch-up events.
  unfocusAll();
  root_->clear();
}

void Stage::dispose() {
  clear();
  if (ownsBatch_) {
    if (auto* sprite = dynamic_cast<SpriteBatch*>(batch_.get())) sprite->dispose();
  }
}

float Stage::getWidth() const { return viewport_->getWorldWidth(); }
float Stage::getHeight() const { return viewport_->getWorldHeight(); }
OrthographicCamera& Stage::getCamera() const { return *viewport_->getCamera(); }

Vector2 Stage::screenToStageCoordinates(Vector2 screenCoords) const { return viewport_->unproject(screenCoords); }

InputEvent Stage::screenEvent(InputEvent::Type type, int screenX, int screenY) {
  Vector2 p = screenToStageCoordinates(Vector2(static_cast<float>(screenX), static_cast<float>(screenY)));
  InputEvent event(type);
  event.setStage(this);
  event.setStageX(p.x);
  event.setStageY(p.y);
  return event;
}

Vector2 Stage::stageToScreenCoordinates(Vector2 stageCoords) const {
  Vector2 screen = viewport_->project(stageCoords);
  // The viewport counts y up from the bottom of the window, screen coordinates count it down from
  // the top, hence the flip.
  screen.y = static_cast<float>(windowHeight()) - screen.y;
  return screen;
}

int Stage::windowHeight() const {
  int height = viewport_->getWindowHeight();
  // While the viewport reports no window height, the top edge of its screen rectangle stands in
  // for it.
  return height > 0 ? height : viewport_->getScreenY() + viewport_->getScreenHeight();
}

Actor* Stage::hit(float stageX, float stageY, bool touchable) const {
  Vector2 local = root_->parentToLocalCoordinates(Vector2(stageX, stageY));
  return root_->hit(local.x, local.y, touchable);
}

bool Stage::isInsideViewport(int screenX, int screenY) const {
  int x0 = viewport_->getScreenX();
  int x1 = x0 + viewport_->getScreenWidth();
  int y0 = viewport_->getScreenY();
  int y1 = y0 + viewport_->getScreenHeight();
  // The - 1 is there because pixel rows are counted, not edges. In a window 480 high with a
  // rectangle starting at y 40 and 400 high, screenY 40 gives 439 and is inside; screenY 440 gives
  // 39 and is outside.
  int y = windowHeight() - 1 - screenY;
  return screenX >= x0 && screenX < x1 && y >= y0 && y < y1;
}

// The slot is the keyboard or scroll focus member. The old actor hears of the loss while it still
// holds the slot and can stop the move there. The new actor hears of the gain when the slot
// already points to it, and a cancel puts the old actor back. Passing the actor that already has
// the focus returns true with no events.
bool Stage::moveFocus(std::weak_ptr<Actor>& slot, FocusEvent::Type type, Actor* actor) {
  auto old = slot.lock();
  if (old.get() == actor) return true;
  if (old) {
    FocusEvent event(type);
    event.setStage(this);
    event.setFocused(false);
    event.setRelatedActor(actor);
    old->fire(event);
    if (event.isCancelled()) return false;
  }
  slot = actor ? actor->weak_from_this() : std::weak_ptr<Actor>();
  if (actor) {
    FocusEvent event(type);
    event.setStage(this);
    event.setFocused(true);
    event.setRelatedActor(old.get());
    actor->fire(event);
    if (event.isCancelled()) {
      slot = old;
      return false;
    }
  }
  return true;
}

bool Stage::setKeyboardFocus(Actor* actor) { return moveFocus(keyboardFocus_, FocusEvent::Type::keyboard, actor); }

Actor* Stage::getKeyboardFocus() const { return keyboardFocus_.lock().get(); }

bool Stage::setScrollFocus(Actor* actor) { return moveFocus(scrollFocus_, FocusEvent::Type::scroll, actor); }

Actor* Stage::getScrollFocus() const { return scrollFocus_.lock().get(); }

void Stage::unfocus(Actor* actor) {
  if (!actor) return;
  // Entries leave the list before any touch-up is sent, so a listener that changes touchFocuses_
  // cannot disturb this loop or get the same entry twice. The other cancel methods work the same
  // way.
  std::vector<TouchFocus> cancelled;
  for (auto it = touchFocuses_.begin(); it != touchFocuses_.end();) {
    if (it->listenerActor->isDescendantOf(actor) || it->target->isDescendantOf(actor)) {
      cancelled.push_back(*it);
      it = touchFocuses_.erase(it);
    } else {
      ++it;
    }
  }
  cancelFocuses(std::move(cancelled));
  if (Actor* scroll = getScrollFocus(); scroll && scroll->isDescendantOf(actor)) setScrollFocus(nullptr);
  if (Actor* keyboard = getKeyboardFocus(); keyboard && keyboard->isDescendantOf(actor)) setKeyboardFocus(nullptr);
}

void Stage::unfocusAll() {
  setScrollFocus(nullptr);
  setKeyboardFocus(nullptr);
  cancelTouchFocus();
}

void Stage::addTouchFocus(std::shared_ptr<EventListener> listener, Actor* listenerActor, Actor* target, int pointer,
                          int button) {
  if (!listener || !listenerActor || !target) return;
  // Entries own their listener and both actors, so a touch can still be ended after the actors
  // left the tree. An actor not held by a shared pointer cannot be owned that way, and the request
  // is dropped.
  auto listenerPtr = listenerActor->weak_from_this().lock();
  auto targetPtr = target->weak_from_this().lock();
  if (!listenerPtr || !targetPtr) return;
  touchFocuses_.push_back({std::move(listener), std::move(listenerPtr), std::move(targetPtr), pointer, button});
}

void Stage::removeTouchFocus(const EventListener* listener, const Actor* listenerActor, const Actor* target,
                             int pointer, int button) {
  for (auto it = touchFocuses_.begin(); it != touchFocuses_.end(); ++it) {
    if (it->listener.get() == listener && it->listenerActor.get() == listenerActor && it->target.get() == target &&
        it->pointer == pointer && it->button == button) {
      touchFocuses_.erase(it);
      return;
    }
  }
}

// Sends touch-ups for entries already taken out of touchFocuses_. The INT_MIN position is far off
// the scene, so a listener that checks where the release happened finds it outside. The
// touch-focus flag is false to tell a cancel from a real release; Slider reads it to leave its
// value alone.
void Stage::cancelFocuses(std::vector<TouchFocus> focuses) {
  if (focuses.empty()) return;
  InputEvent event(InputEvent::Type::touchUp);
  event.setStage(this);
  event.setStageX(static_cast<float>(INT_MIN));
  event.setStageY(static_cast<float>(INT_MIN));
  for (auto& focus : focuses) {
    event.setTarget(focus.target.get());
    event.setListenerActor(focus.listenerActor.get());
    event.setPointer(focus.pointer);
    event.setButton(focus.button);
    event.setTouchFocus(false);
    focus.listener->handle(event);
  }
}

void Stage::cancelTouchFocus() { cancelTouchFocus(nullptr); }

void Stage::cancelTouchFocus(const Actor* listenerActor) {
  std::vector<TouchFocus> cancelled;
  for (auto it = touchFocuses_.begin(); it != touchFocuses_.end();) {
    if (!listenerActor || it->listenerActor.get() == listenerActor) {
      cancelled.push_back(*it);
      it = touchFocuses_.erase(it);
    } else {
      ++it;
    }
  }
  cancelFocuses(std::move(cancelled));
}

void Stage::cancelTouchFocusExcept(const EventListener* exceptListener, const Actor* exceptActor) {
  std::vector<TouchFocus> cancelled;
  for (auto it = touchFocuses_.begin(); it != touchFocuses_.end();) {
    if (it->listener.get() == exceptListener && it->listenerActor.get() == exceptActor) {
      ++it;
    } else {
      cancelled.push_back(*it);
      it = touchFocuses_.erase(it);
    }
  }
  cancelFocuses(std::move(cancelled));
}

bool Stage::isTouchFocusTarget(const Actor* actor) const {
  return std::any_of(touchFocuses_.begin(), touchFocuses_.end(), [&](auto& f) { return f.target.get() == actor; });
}

bool Stage::isTouchFocusListenerActor(const Actor* actor) const {
  return std::any_of(touchFocuses_.begin(), touchFocuses_.end(),
                     [&](auto& f) { return f.listenerActor.get() == actor; });
}

bool Stage::addListener(std::shared_ptr<EventListener> listener) { return root_->addListener(std::move(listener)); }
bool Stage::removeListener(const EventListener* listener) { return root_->removeListener(listener); }
bool Stage::addCaptureListener(std::shared_ptr<EventListener> listener) {
  return root_->addCaptureListener(std::move(listener));
}
bool Stage::removeCaptureListener(const EventListener* listener) { return root_->removeCaptureListener(listener); }

bool Stage::keyEvent(InputEvent::Type type, int keycode, char32_t character) {
  auto target = keyboardFocus_.lock();
  // A focused actor moved off this stage no longer gets keys.
  if (target && target->getStage() != this) target = nullptr;
  // The shared pointer keeps the receiver alive while its listeners run, even if one of them
  // removes it.
  std::shared_ptr<Actor> actor = target ? target : std::static_pointer_cast<Actor>(root_);
  InputEvent event(type);
  event.setStage(this);
  event.setKeyCode(keycode);
  event.setCharacter(character);
  actor->fire(event);
  return event.isHandled();
}

bool Stage::keyDown(int keycode) { return keyEvent(InputEvent::Type::keyDown, keycode, 0); }
bool Stage::keyUp(int keycode) { return keyEvent(InputEvent::Type::keyUp, keycode, 0); }
bool Stage::keyTyped(char32_t character) { return keyEvent(InputEvent::Type::keyTyped, 0, character); }

bool Stage::touchDown(int screenX, int screenY, int pointer, int button) {
  if (pointer < 0 || pointer >= kMaxPointers) return false;
  if (!isInsideViewport(screenX, screenY)) return false;
  PointerState& state = pointers_[pointer];
  state.touched = true;
  state.screenX = screenX;
  state.screenY = screenY;

  InputEvent event = screenEvent(InputEvent::Type::touchDown, screenX, screenY);
  event.setPointer(pointer);
  event.setButton(button);

  Actor* target = hit(event.getStageX(), event.getStageY(), true);
  if (target) {
    // Holds the target while it fires, since a listener may remove it from its parent.
    auto keep = target->weak_from_this().lock();
    target->fire(event);
  } else if (root_->getTouchable() == Touchable::enabled) {
    auto keep = root_;
    keep->fire(event);
  }
  return event.isHandled();
}

bool Stage::touchDragged(int screenX, int screenY, int pointer) {
  if (pointer < 0 || pointer >= kMaxPointers) return false;
  PointerState& state = pointers_[pointer];
  // Positions are stored even when no listener holds the touch, since act() and scrolled() read
  // them later.
  state.screenX = screenX;
  state.screenY = screenY;
  mouseScreenX_ = screenX;
  mouseScreenY_ = screenY;
  if (touchFocuses_.empty()) return false;

  InputEvent event = screenEvent(InputEvent::Type::touchDragged, screenX, screenY);
  event.setPointer(pointer);

  // Listeners can add or cancel touch focus while handling the event; the copy keeps the iteration
  // valid and the entries' actors alive.
  std::vector<TouchFocus> snapshot = touchFocuses_;
  for (auto& focus : snapshot) {
    if (focus.pointer != pointer) continue;
    // Dropped by an earlier listener of this event.
    if (std::find(touchFocuses_.begin(), touchFocuses_.end(), focus) == touchFocuses_.end()) continue;
    event.setTarget(focus.target.get());
    event.setListenerActor(focus.listenerActor.get());
    if (focus.listener->handle(event)) event.handle();
  }
  return event.isHandled();
}

bool Stage::touchUp(int screenX, int screenY, int pointer, int button) {
  if (pointer < 0 || pointer >= kMaxPointers) return false;
  PointerState& state = pointers_[pointer];
  state.touched = false;
  state.screenX = screenX;
  state.screenY = screenY;
  if (touchFocuses_.empty()) return false;

  InputEvent event = screenEvent(InputEvent::Type::touchUp, screenX, screenY);
  event.setPointer(pointer);
  event.setButton(button);

  std::vector<TouchFocus> snapshot = touchFocuses_;
  for (auto& focus : snapshot) {
    if (focus.pointer != pointer || focus.button != button) continue;
    auto it = std::find(touchFocuses_.begin(), touchFocuses_.end(), focus);
    if (it == touchFocuses_.end()) continue;
    // Taken out before the call, so a listener that cancels touch focus while handling the release
    // does not get a second touch-up for this entry.
    touchFocuses_.erase(it);
    event.setTarget(focus.target.get());
    event.setListenerActor(focus.listenerActor.get());
    if (focus.listener->handle(event)) event.handle();
  }
  return event.isHandled();
}

bool Stage::mouseMoved(int screenX, int screenY) {
  mouseSeen_ = true;
  mouseScreenX_ = screenX;
  mouseScreenY_ = screenY;
  // Outside the viewport no event is fired here, but the position is already stored and the next
  // act() tests it for enter and exit.
  if (!isInsideViewport(screenX, screenY)) return false;
  fireEnterAndExit(mouseOverActor_.lock().get(), screenX, screenY, -1, -1);

  InputEvent event = screenEvent(InputEvent::Type::mouseMoved, screenX, screenY);
  Actor* target = hit(event.getStageX(), event.getStageY(), true);
  std::shared_ptr<Actor> actor = target ? target->weak_from_this().lock() : nullptr;
  if (!actor) actor = root_;
  actor->fire(event);
  return event.isHandled();
}

bool Stage::scrolled(float amountX, float amountY) {
  auto target = scrollFocus_.lock();
  if (target && target->getStage() != this) target = nullptr;
  std::shared_ptr<Actor> actor = target ? target : std::static_pointer_cast<Actor>(root_);
  // The wheel brings no position of its own, so the last one from mouseMoved() or touchDragged()
  // is used.
  Vector2 p = screenToStageCoordinates(Vector2(static_cast<float>(mouseScreenX_), static_cast<float>(mouseScreenY_)));
  InputEvent event(InputEvent::Type::scrolled);
  event.setStage(this);
  event.setScrollAmountX(amountX);
  event.setScrollAmountY(amountY);
  event.setStageX(p.x);
  event.setStageY(p.y);
  actor->fire(event);
  return event.isHandled();
}

// Compares the actor hit now with overLast and fires only on a change. Going from a button to a
// label fires exit on the button with the label as related actor, then enter on the label with the
// button. Going to empty space fires just the exit, with null.
void Stage::fireEnterAndExit(Actor* overLast, int screenX, int screenY, int pointer, int pointerIndex) {
  Vector2 p = screenToStageCoordinates(Vector2(static_cast<float>(screenX), static_cast<float>(screenY)));
  Actor* over = hit(p.x, p.y, true);
  std::shared_ptr<Actor> overPtr = over ? over->weak_from_this().lock() : nullptr;
  auto store = [&](const std::shared_ptr<Actor>& actor) {
    if (pointerIndex < 0) {
      mouseOverActor_ = actor;
    } else {
      pointers_[pointerIndex].overActor = actor;
    }
  };
  if (over == overLast) return;
  std::shared_ptr<Actor> lastPtr = overLast ? overLast->weak_from_this().lock() : nullptr;
  // Stored before the events, so a listener that calls back into the stage is compared against the
  // new actor and the same change is not reported twice.
  store(overPtr);
  if (lastPtr) {
    InputEvent event(InputEvent::Type::exit);
    event.setStage(this);
    event.setStageX(p.x);
    event.setStageY(p.y);
    event.setPointer(pointer);
    event.setRelatedActor(over);
    lastPtr->fire(event);
  }
  if (overPtr) {
    InputEvent event(InputEvent::Type::enter);
    event.setStage(this);
    event.setStageX(p.x);
    event.setStageY(p.y);
    event.setPointer(pointer);
    event.setRelatedActor(overLast);
    overPtr->fire(event);
  }
}

}  // namespace fw
