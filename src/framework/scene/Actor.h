#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Vector2.h"
#include "framework/scene/Touchable.h"

namespace fw {

class Action;
class Batch;
class Event;
class EventListener;
class Group;
class Layout;
class Stage;

// A node of the scene graph: a rectangle with position, size, origin,
// scale, rotation, colour and visibility, listeners and actions. Actors
// live in shared pointers; a parent owns its children. Coordinates are
// y-up, relative to the parent; (x, y) is the bottom-left corner.
class Actor : public std::enable_shared_from_this<Actor> {
 public:
  Actor();
  virtual ~Actor();
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;

  // Draws the actor; parentAlpha multiplies the actor's own alpha. The
  // base actor draws nothing.
  virtual void draw(Batch& batch, float parentAlpha) {}
  // Advances the actions. An actor that is on no stage does not act.
  virtual void act(float delta);

  // Sends the event through the capture and bubble phases to this actor.
  // Returns whether it was cancelled.
  bool fire(Event& event);
  // Tells this actor's listeners (capture or normal). Returns whether the
  // event was cancelled.
  bool notify(Event& event, bool capture);

  // The deepest actor at (x, y) in this actor's coordinates, or null.
  // With touchable, only actors that accept touches count.
  virtual Actor* hit(float x, float y, bool touchable);

  // Removes the actor from its parent. False when it had none.
  bool remove();

  bool addListener(std::shared_ptr<EventListener> listener);
  bool removeListener(const EventListener* listener);
  const std::vector<std::shared_ptr<EventListener>>& getListeners() const { return listeners_; }
  // Capture listeners see events aimed at this actor or at any descendant
  // before the target does.
  bool addCaptureListener(std::shared_ptr<EventListener> listener);
  bool removeCaptureListener(const EventListener* listener);
  const std::vector<std::shared_ptr<EventListener>>& getCaptureListeners() const { return captureListeners_; }
  void clearListeners();

  // Takes the action and starts it with the next act.
  void addAction(std::shared_ptr<Action> action);
  void removeAction(const Action* action);
  const std::vector<std::shared_ptr<Action>>& getActions() const { return actions_; }
  bool hasActions() const { return !actions_.empty(); }
  void clearActions();
  // Actions and listeners.
  virtual void clear();

  // The actor's layout side when it is a widget, else null. The layout
  // passes ask this of every cell and child on every pass: a virtual call,
  // where a cross cast would walk the type tree.
  virtual Layout* asLayout() { return nullptr; }

  Stage* getStage() const { return stage_; }
  Group* getParent() const { return parent_; }
  bool hasParent() const { return parent_ != nullptr; }
  // True when this actor is the given one or lies inside it.
  bool isDescendantOf(const Actor* actor) const;
  bool isAscendantOf(const Actor* actor) const;
  // The nearest actor of type T among this one and its parents.
  template <class T>
  T* firstAscendant() {
    for (Actor* a = this; a; a = a->parentAsActor()) {
      if (auto* t = dynamic_cast<T*>(a)) return t;
    }
    return nullptr;
  }

  bool isTouchable() const { return touchable_ == Touchable::enabled; }
  Touchable getTouchable() const { return touchable_; }
  void setTouchable(Touchable touchable) { touchable_ = touchable; }
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  // This actor and every parent are visible.
  bool ancestorsVisible() const;
  bool hasKeyboardFocus() const;
  bool hasScrollFocus() const;
  bool isTouchFocusTarget() const;
  bool isTouchFocusListener() const;

  float getX() const { return x_; }
  // The x of the point named by the Align bits.
  float getX(int alignment) const;
  void setX(float x);
  void setX(float x, int alignment);
  float getY() const { return y_; }
  float getY(int alignment) const;
  void setY(float y);
  void setY(float y, int alignment);
  void setPosition(float x, float y);
  // Places the point named by the Align bits at (x, y).
  void setPosition(float x, float y, int alignment);
  void moveBy(float x, float y);
  float getWidth() const { return width_; }
  float getHeight() const { return height_; }
  void setWidth(float width);
  void setHeight(float height);
  void setSize(float width, float height);
  void sizeBy(float width, float height);
  void setBounds(float x, float y, float width, float height);
  float getRight() const { return x_ + width_; }
  float getTop() const { return y_ + height_; }

  float getOriginX() const { return originX_; }
  float getOriginY() const { return originY_; }
  void setOriginX(float originX) { originX_ = originX; }
  void setOriginY(float originY) { originY_ = originY; }
  void setOrigin(float originX, float originY) {
    originX_ = originX;
    originY_ = originY;
  }
  // The origin at the point of the actor named by the Align bits.
  void setOrigin(int alignment);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float scaleX, float scaleY);
  void scaleBy(float scale) { setScale(scaleX_ + scale, scaleY_ + scale); }
  // Degrees, counter-clockwise.
  float getRotation() const { return rotation_; }
  void setRotation(float degrees);
  void rotateBy(float degrees) { setRotation(rotation_ + degrees); }

  // The colour tints what the actor draws; its alpha also fades children.
  Color& getColor() { return color_; }
  const Color& getColor() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  void setColor(float r, float g, float b, float a) { color_ = Color(r, g, b, a); }

  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Moves the actor to the end of its parent's children (drawn last, hit first).
  void toFront();
  void toBack();
  // The index among the parent's children; -1 without a parent. Setting
  // clamps to the child list; false when there is no parent or nothing moved.
  bool setZIndex(int index);
  int getZIndex() const;

  // Clips what is drawn until clipEnd to the actor's rectangle (or the given
  // one, in the actor's coordinates) through the stage's scissor stack.
  // False, and no clip to end, when the area is empty or there is no stage.
  bool clipBegin();
  bool clipBegin(float x, float y, float width, float height);
  void clipEnd();

  // Coordinate conversions through every transform on the way.
  Vector2 screenToLocalCoordinates(Vector2 screenCoords) const;
  Vector2 stageToLocalCoordinates(Vector2 stageCoords) const;
  Vector2 parentToLocalCoordinates(Vector2 parentCoords) const;
  Vector2 localToScreenCoordinates(Vector2 localCoords) const;
  Vector2 localToStageCoordinates(Vector2 localCoords) const;
  Vector2 localToParentCoordinates(Vector2 localCoords) const;
  // Up the parent chain to the given ascendant (null: the stage).
  Vector2 localToAscendantCoordinates(const Actor* ascendant, Vector2 localCoords) const;
  // Into any other actor's coordinates.
  Vector2 localToActorCoordinates(const Actor& actor, Vector2 localCoords) const;

  // Internal: set by the parent group.
  virtual void setParent(Group* parent);
  virtual void setStage(Stage* stage);

 protected:
  // Hooks after a change; Widget uses them to invalidate its layout.
  virtual void positionChanged() {}
  virtual void sizeChanged() {}
  virtual void scaleChanged() {}
  virtual void rotationChanged() {}

  // Direct position for drawing a non-transform group's children; no hooks.
  friend class Group;
  void setPositionRaw(float x, float y) {
    x_ = x;
    y_ = y;
  }

 private:
  Actor* parentAsActor() const;
  bool addTo(std::vector<std::shared_ptr<EventListener>>& list, std::shared_ptr<EventListener> listener);

  Stage* stage_ = nullptr;
  Group* parent_ = nullptr;
  std::vector<std::shared_ptr<EventListener>> listeners_;
  std::vector<std::shared_ptr<EventListener>> captureListeners_;
  std::vector<std::shared_ptr<Action>> actions_;
  std::string name_;
  Touchable touchable_ = Touchable::enabled;
  bool visible_ = true;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float originX_ = 0, originY_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  Color color_{1, 1, 1, 1};
};

}  // namespace fw
