/*
 * Runs one drag at a time from a source to a target. Each source's actor gets a listener that
 * forwards drag events here: start asks the source for a payload, move finds the target under the
 * pointer and asks whether it accepts, and stop drops or gives up. The payload, source, target and
 * pointer of the current drag are shared by these steps, and an activePointer_ of -1 means that no
 * drag is running. An actor that stands for the payload follows the pointer on the stage.
 */
#include "framework/scene/DragAndDrop.h"

#include <algorithm>

#include "framework/core/Clock.h"
#include "framework/scene/Actor.h"
#include "framework/scene/DragListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/Stage.h"

namespace fw {

// The stage may hold a listener (as touch focus) after its drag and drop
// is cleared or gone; a detached listener does nothing.
class DragAndDrop::SourceListener : public DragListener {
 public:
  SourceListener(DragAndDrop& owner, Source& source, int button)
      : DragListener(button), owner_(&owner), source_(&source) {}

  void dragStart(InputEvent& event, float x, float y, int pointer) override {
    if (owner_) owner_->start(*source_, *this, event, x, y, pointer);
  }
  void drag(InputEvent& event, float x, float y, int pointer) override {
    if (owner_) owner_->move(*source_, event, x, y, pointer);
  }
  void dragStop(InputEvent& event, float x, float y, int pointer) override {
    if (owner_) owner_->stop(*source_, event, x, y, pointer);
  }
  void detach() {
    owner_ = nullptr;
    source_ = nullptr;
  }

 private:
  DragAndDrop* owner_;
  Source* source_;
};

DragAndDrop::~DragAndDrop() { clear(); }

void DragAndDrop::addSource(std::shared_ptr<Source> source) {
  if (!source) return;
  // The listener takes the button and tap square size as they are at this moment.
  auto listener = std::make_shared<SourceListener>(*this, *source, button_);
  listener->setTapSquareSize(tapSquareSize_);
  source->getActor().addListener(listener);
  sources_.push_back({std::move(source), std::move(listener)});
}

void DragAndDrop::removeSource(const Source* source) {
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](auto& e) { return e.source.get() == source; });
  if (it == sources_.end()) return;
  it->source->getActor().removeListener(it->listener.get());
  it->listener->detach();
  // Removing the source being dragged abandons the drag: nothing is dropped, and neither the
  // source nor the target is called.
  if (dragSource_.get() == source) {
    hideDragActor();
    payload_.reset();
    dragSource_.reset();
    target_ = nullptr;
    activePointer_ = -1;
  }
  sources_.erase(it);
}

void DragAndDrop::addTarget(std::shared_ptr<Target> target) {
  if (target) targets_.push_back(std::move(target));
}

void DragAndDrop::removeTarget(const Target* target) {
  // target_ is a plain pointer, so it is cleared before the list gives up its reference to the
  // target.
  if (target_ == target) target_ = nullptr;
  std::erase_if(targets_, [&](auto& t) { return t.get() == target; });
}

void DragAndDrop::clear() {
  hideDragActor();
  payload_.reset();
  dragSource_.reset();
  target_ = nullptr;
  isValidTarget_ = false;
  activePointer_ = -1;
  for (auto& entry : sources_) {
    entry.source->getActor().removeListener(entry.listener.get());
    entry.listener->detach();
  }
  sources_.clear();
  targets_.clear();
}

void DragAndDrop::start(Source& source, SourceListener& listener, InputEvent& event, float x, float y, int pointer) {
  // A second pointer cannot begin another drag while one is active; its event is stopped and the
  // first drag goes on.
  if (activePointer_ != -1) {
    event.stop();
    return;
  }
  auto payload = source.dragStart(event, x, y, pointer);
  // A source refuses the drag by returning no payload. activePointer_ stays -1, so later moves and
  // the release are ignored.
  if (!payload) return;
  event.stop();
  // Looked up after the source's callback, which may have removed the source. The entry also
  // supplies the shared pointer that keeps the source alive during the drag.
  auto entry = std::find_if(sources_.begin(), sources_.end(), [&](auto& e) { return e.source.get() == &source; });
  if (entry == sources_.end()) return;
  activePointer_ = pointer;
  dragStartNanos_ = Time::nanoTime();
  payload_ = std::move(payload);
  dragSource_ = entry->source;
  target_ = nullptr;
  isValidTarget_ = false;
  if (cancelTouchFocus_) {
    // Other listeners lose their touch focus so that they stop reacting to this gesture; the
    // drag's own listener has to keep it to receive moves and the release.
    if (Stage* stage = event.getStage()) stage->cancelTouchFocusExcept(&listener, &source.getActor());
  }
  showDragActor(event);
}

DragAndDrop::Target* DragAndDrop::targetAt(InputEvent& event) {
  Stage* stage = event.getStage();
  if (!stage) return nullptr;
  Actor* hit = stage->hit(event.getStageX() + touchOffsetX_, event.getStageY() + touchOffsetY_, true);
  if (!hit) return nullptr;
  // Walks from the actor hit up through its parents, so touching a label inside a target finds
  // that target. With nested targets the innermost one wins.
  for (Actor* a = hit; a; a = a->getParent()) {
    for (auto& target : targets_) {
      if (&target->getActor() == a) return target.get();
    }
  }
  return nullptr;
}

void DragAndDrop::move(Source& source, InputEvent& event, float x, float y, int pointer) {
  if (!payload_ || pointer != activePointer_ || dragSource_.get() != &source) return;
  event.stop();
  Target* target = targetAt(event);
  if (target != target_) {
    // The old target is reset before the new one is told about the drag, so a target can undo its
    // highlight on leaving.
    if (target_) target_->reset(source, *payload_);
    target_ = target;
    isValidTarget_ = false;
  }
  if (target_) {
    Vector2 local = target_->getActor().stageToLocalCoordinates(
        Vector2(event.getStageX() + touchOffsetX_, event.getStageY() + touchOffsetY_));
    // Asked again on every move, so a target may accept the payload in one spot and refuse it in
    // another.
    isValidTarget_ = target_->drag(source, *payload_, local.x, local.y, pointer);
  }
  showDragActor(event);
  source.drag(event, x, y, pointer);
}

// Over a target the valid or invalid actor is shown if the payload has one; otherwise the plain
// drag actor stays. A change of actor takes the previous one off the stage first.
void DragAndDrop::showDragActor(InputEvent& event) {
  std::shared_ptr<Actor> actor = payload_->dragActor;
  if (target_) {
    if (isValidTarget_ && payload_->validDragActor) actor = payload_->validDragActor;
    if (!isValidTarget_ && payload_->invalidDragActor) actor = payload_->invalidDragActor;
  }
  if (actor != dragActor_) {
    hideDragActor();
    dragActor_ = actor;
  }
  if (!dragActor_) return;
  Stage* stage = event.getStage();
  if (!stage) return;
  // The dragged image must not hide the targets from hit-testing.
  dragActor_->setTouchable(Touchable::disabled);
  if (dragActor_->getStage() != stage) stage->addActor(dragActor_);
  dragActor_->toFront();
  dragActor_->setPosition(event.getStageX() + dragActorX_, event.getStageY() + dragActorY_);
}

void DragAndDrop::hideDragActor() {
  if (dragActor_) dragActor_->remove();
  dragActor_.reset();
}

void DragAndDrop::stop(Source& source, InputEvent& event, float x, float y, int pointer) {
  if (pointer != activePointer_ || dragSource_.get() != &source) return;
  // Freed before the callbacks run, so the drag no longer counts as active while they do.
  activePointer_ = -1;
  if (!payload_) return;
  // These copies keep the payload and source alive through the callbacks below, even if one of
  // them clears this object or removes the source.
  auto payload = payload_;
  auto keepSource = dragSource_;
  // Nanoseconds become milliseconds here: if dragTime_ were 250, a release after 249 ms would drop
  // nothing and one after 250 ms could.
  bool early = (Time::nanoTime() - dragStartNanos_) / 1'000'000 < dragTime_;
  // A release sent because the touch was taken away drops nothing.
  bool valid = isValidTarget_ && !early && event.isTouchFocus();
  Target* target = target_;
  hideDragActor();
  if (valid && target) {
    Vector2 local = target->getActor().stageToLocalCoordinates(
        Vector2(event.getStageX() + touchOffsetX_, event.getStageY() + touchOffsetY_));
    target->drop(source, *payload, local.x, local.y, pointer);
  }
  // The source hears about the end after the drop, and gets a null target when nothing was
  // dropped.
  source.dragStop(event, x, y, pointer, payload.get(), valid ? target : nullptr);
  // A callback may have removed the target, which clears target_; the comparison keeps a stale
  // pointer from being used.
  if (target && target_ == target) target->reset(source, *payload);
  payload_.reset();
  dragSource_.reset();
  target_ = nullptr;
  isValidTarget_ = false;
}

}  // namespace fw
