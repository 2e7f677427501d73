#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/core/InputProcessor.h"
#include "framework/graphics/ScissorStack.h"
#include "framework/graphics/Vector2.h"
#include "framework/scene/FocusListener.h"
#include "framework/scene/InputEvent.h"

namespace fw {

class Actor;
class Batch;
class EventListener;
class Group;
class OrthographicCamera;
class Viewport;

// The root of a scene graph: holds the viewport, the batch and the root
// group, acts and draws the actors, and routes input to them. Touches are
// hit-tested; a listener that handles a touch-down keeps that pointer and
// button (touch focus) and gets its drags and touch-up wherever they
// happen. Keys go to the keyboard-focus actor (the root when none), the
// wheel to the scroll-focus actor (the root when none); the mouse fires
// enter and exit. Each input method returns true only when a listener
// handled the event, so an input multiplexer passes the rest on. Key
// polling stays with Input: the stage never changes it.
//
// Focus is held weakly, so it only sticks to actors owned by shared
// pointers (as every child of a group is).
class Stage : public InputProcessor {
 public:
  static constexpr int kMaxPointers = 20;

  // Without a batch the stage makes its own GL sprite batch.
  explicit Stage(std::shared_ptr<Viewport> viewport, std::shared_ptr<Batch> batch = nullptr);
  ~Stage() override;
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Acts every actor (through the root).
  void act(float delta);
  // Applies the viewport, sets the batch projection from the camera and
  // draws the root.
  void draw();

  Group* getRoot() const { return root_.get(); }
  const std::shared_ptr<Group>& getRootPtr() const { return root_; }
  void setRoot(std::shared_ptr<Group> root);
  void addActor(std::shared_ptr<Actor> actor);
  const std::vector<std::shared_ptr<Actor>>& getActors() const;
  // Removes every actor, listener and action of the root and drops all focus.
  void clear();
  // Drops the batch the stage made itself.
  void dispose();

  // The viewport's world size.
  float getWidth() const;
  float getHeight() const;
  Viewport& getViewport() const { return *viewport_; }
  const std::shared_ptr<Viewport>& getViewportPtr() const { return viewport_; }
  void setViewport(std::shared_ptr<Viewport> viewport) { viewport_ = std::move(viewport); }
  OrthographicCamera& getCamera() const;
  Batch& getBatch() const { return *batch_; }
  ScissorStack& getScissorStack() { return scissors_; }
  // Tests replace the GL scissor with their own.
  void setScissorStack(ScissorStack scissors) { scissors_ = std::move(scissors); }

  // Window pixels (y down) to stage coordinates, and back.
  Vector2 screenToStageCoordinates(Vector2 screenCoords) const;
  Vector2 stageToScreenCoordinates(Vector2 stageCoords) const;
  // The deepest actor at the stage point, or null.
  Actor* hit(float stageX, float stageY, bool touchable) const;
  // True when the window point lies inside the viewport's screen rectangle.
  bool isInsideViewport(int screenX, int screenY) const;

  // Fires focus events on the old and the new actor; a listener that
  // cancels one keeps the old focus. Null clears the focus. Returns true
  // when the focus is now the given actor.
  bool setKeyboardFocus(Actor* actor);
  Actor* getKeyboardFocus() const;
  bool setScrollFocus(Actor* actor);
  Actor* getScrollFocus() const;
  // Drops keyboard, scroll and touch focus held by the actor or inside it.
  void unfocus(Actor* actor);
  void unfocusAll();

  // Touch focus: the listener gets the pointer's drags and touch-up.
  void addTouchFocus(std::shared_ptr<EventListener> listener, Actor* listenerActor, Actor* target, int pointer,
                     int button);
  void removeTouchFocus(const EventListener* listener, const Actor* listenerActor, const Actor* target, int pointer,
                        int button);
  // Sends a touch-up with touch focus cancelled to every touch-focus
  // listener and drops them all (a scroll pane that starts scrolling does
  // this so a button under the finger is not clicked).
  void cancelTouchFocus();
  // Only the focuses whose listener actor is the given one (or all for null).
  void cancelTouchFocus(const Actor* listenerActor);
  // All but the given listener on the given actor.
  void cancelTouchFocusExcept(const EventListener* exceptListener, const Actor* exceptActor);
  bool isTouchFocusTarget(const Actor* actor) const;
  bool isTouchFocusListenerActor(const Actor* actor) const;

  // Listeners on the root: they see every event that bubbles up.
  bool addListener(std::shared_ptr<EventListener> listener);
  bool removeListener(const EventListener* listener);
  bool addCaptureListener(std::shared_ptr<EventListener> listener);
  bool removeCaptureListener(const EventListener* listener);

  bool keyDown(int keycode) override;
  bool keyUp(int keycode) override;
  bool keyTyped(char32_t character) override;
  bool touchDown(int screenX, int screenY, int pointer, int button) override;
  bool touchUp(int screenX, int screenY, int pointer, int button) override;
  bool touchDragged(int screenX, int screenY, int pointer) override;
  bool mouseMoved(int screenX, int screenY) override;
  bool scrolled(float amountX, float amountY) override;

 private:
  // Tells the old focus it lost it and the new one it gained it; either may
  // cancel, which leaves the focus where it was.
  bool moveFocus(std::weak_ptr<Actor>& slot, FocusEvent::Type type, Actor* actor);

  struct TouchFocus {
    std::shared_ptr<EventListener> listener;
    std::shared_ptr<Actor> listenerActor;
    std::shared_ptr<Actor> target;
    int pointer;
    int button;
    bool operator==(const TouchFocus&) const = default;
  };
  struct PointerState {
    std::weak_ptr<Actor> overActor;
    int screenX = 0;
    int screenY = 0;
    bool touched = false;
  };

  void fireEnterAndExit(Actor* overLast, int screenX, int screenY, int pointer, int pointerIndex);
  // An event of this stage at a screen point, in stage coordinates.
  InputEvent screenEvent(InputEvent::Type type, int screenX, int screenY);
  bool keyEvent(InputEvent::Type type, int keycode, char32_t character);
  int windowHeight() const;
  void cancelFocuses(std::vector<TouchFocus> focuses);

  std::shared_ptr<Viewport> viewport_;
  std::shared_ptr<Batch> batch_;
  bool ownsBatch_ = false;
  std::shared_ptr<Group> root_;
  ScissorStack scissors_;
  std::weak_ptr<Actor> keyboardFocus_;
  std::weak_ptr<Actor> scrollFocus_;
  std::vector<TouchFocus> touchFocuses_;
  std::array<PointerState, kMaxPointers> pointers_{};
  int mouseScreenX_ = 0, mouseScreenY_ = 0;
  std::weak_ptr<Actor> mouseOverActor_;
  bool mouseSeen_ = false;
};

}  // namespace fw
