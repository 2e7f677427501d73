#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class Actor;
class DragListener;
class InputEvent;

// Drags from source actors onto target actors. A source offers a payload
// when a drag starts; while it moves, the target under the pointer says
// whether it accepts it; on release an accepting target gets the drop. A
// release sooner than the drag time after the start drops nothing.
class DragAndDrop {
 public:
  // What is dragged: an object and the actors shown under the pointer
  // (the valid or invalid one while over a target that accepts or
  // refuses, when set; else the drag actor).
  struct Payload {
    std::shared_ptr<Actor> dragActor;
    std::shared_ptr<Actor> validDragActor;
    std::shared_ptr<Actor> invalidDragActor;
    std::any object;
  };

  class Target;

  class Source {
   public:
    explicit Source(std::shared_ptr<Actor> actor) : actor_(std::move(actor)) {}
    virtual ~Source() = default;
    // The payload of a drag that starts at (x, y) in the source's
    // coordinates, or null for no drag.
    virtual std::shared_ptr<Payload> dragStart(InputEvent& event, float x, float y, int pointer) = 0;
    virtual void drag(InputEvent& event, float x, float y, int pointer) {}
    // target: the target that got the drop, or null.
    virtual void dragStop(InputEvent& event, float x, float y, int pointer, Payload* payload, Target* target) {}
    Actor& getActor() const { return *actor_; }
    const std::shared_ptr<Actor>& getActorPtr() const { return actor_; }

   private:
    std::shared_ptr<Actor> actor_;
  };

  class Target {
   public:
    explicit Target(std::shared_ptr<Actor> actor) : actor_(std::move(actor)) {}
    virtual ~Target() = default;
    // Whether the payload may be dropped at (x, y) in the target's coordinates.
    virtual bool drag(Source& source, Payload& payload, float x, float y, int pointer) = 0;
    // The pointer left the target (or the drag ended).
    virtual void reset(Source& source, Payload& payload) {}
    virtual void drop(Source& source, Payload& payload, float x, float y, int pointer) = 0;
    Actor& getActor() const { return *actor_; }

   private:
    std::shared_ptr<Actor> actor_;
  };

  DragAndDrop() = default;
  ~DragAndDrop();
  DragAndDrop(const DragAndDrop&) = delete;
  DragAndDrop& operator=(const DragAndDrop&) = delete;

  void addSource(std::shared_ptr<Source> source);
  void removeSource(const Source* source);
  void addTarget(std::shared_ptr<Target> target);
  void removeTarget(const Target* target);
  // Removes every source (and its listener) and every target.
  void clear();
  size_t sourceCount() const { return sources_.size(); }
  size_t targetCount() const { return targets_.size(); }

  // Milliseconds a drag must last before a release drops.
  void setDragTime(int milliseconds) { dragTime_ = milliseconds; }
  int getDragTime() const { return dragTime_; }
  // Where the drag actor's bottom-left corner sits relative to the pointer.
  void setDragActorPosition(float x, float y) {
    dragActorX_ = x;
    dragActorY_ = y;
  }
  // Where targets are looked for, relative to the pointer.
  void setTouchOffset(float x, float y) {
    touchOffsetX_ = x;
    touchOffsetY_ = y;
  }
  void setTapSquareSize(float halfTapSquareSize) { tapSquareSize_ = halfTapSquareSize; }
  void setButton(int button) { button_ = button; }
  // A drag takes the touch from the source's other listeners (on by default).
  void setCancelTouchFocus(bool cancel) { cancelTouchFocus_ = cancel; }
  bool isDragging() const { return payload_ != nullptr; }
  Actor* getDragActor() const { return dragActor_.get(); }
  Payload* getDragPayload() const { return payload_.get(); }

 private:
  class SourceListener;
  struct SourceEntry {
    std::shared_ptr<Source> source;
    std::shared_ptr<SourceListener> listener;
  };

  void start(Source& source, SourceListener& listener, InputEvent& event, float x, float y, int pointer);
  void move(Source& source, InputEvent& event, float x, float y, int pointer);
  void stop(Source& source, InputEvent& event, float x, float y, int pointer);
  void showDragActor(InputEvent& event);
  void hideDragActor();
  Target* targetAt(InputEvent& event);

  std::vector<SourceEntry> sources_;
  std::vector<std::shared_ptr<Target>> targets_;
  std::shared_ptr<Payload> payload_;
  std::shared_ptr<Source> dragSource_;
  std::shared_ptr<Actor> dragActor_;
  Target* target_ = nullptr;
  bool isValidTarget_ = false;
  int activePointer_ = -1;
  int64_t dragStartNanos_ = 0;
  int dragTime_ = 250;
  float dragActorX_ = 0, dragActorY_ = 0;
  float touchOffsetX_ = 0, touchOffsetY_ = 0;
  float tapSquareSize_ = 8;
  int button_ = 0;
  bool cancelTouchFocus_ = true;
};

}  // namespace fw
