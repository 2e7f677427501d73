#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/graphics/Matrix4.h"
#include "framework/graphics/Rectangle.h"
#include "framework/scene/Actor.h"

namespace fw {

// An actor with children. Children are drawn in order and hit-tested last
// first. With transform on, the group draws its children through a batch
// transform of its position, scale and rotation (about its origin); with
// it off (cheaper) children are only offset by the position, unless the
// group is scaled or rotated, which hit-testing always honours, so drawing
// then uses the transform too. Clipping (which needs and turns on
// transform) limits drawing and hits to the group's rectangle.
class Group : public Actor {
 public:
  Group() = default;
  ~Group() override;

  void act(float delta) override;
  void draw(Batch& batch, float parentAlpha) override;
  Actor* hit(float x, float y, bool touchable) override;
  void clear() override;
  // Its own actions and those of every actor under it: for a tree that will
  // never act again, whose actions may hold the owners of its actors.
  void clearActionsDeep();

  void addActor(std::shared_ptr<Actor> actor);
  // Inserts at the index (clamped to the child list).
  void addActorAt(int index, std::shared_ptr<Actor> actor);
  void addActorBefore(const Actor* before, std::shared_ptr<Actor> actor);
  void addActorAfter(const Actor* after, std::shared_ptr<Actor> actor);
  // With unfocus, the stage's keyboard, scroll and touch focus on the actor
  // (or inside it) are dropped. False when the actor is not a child.
  virtual bool removeActor(const Actor* actor, bool unfocus = true);
  std::shared_ptr<Actor> removeActorAt(int index, bool unfocus = true);
  virtual void clearChildren(bool unfocus = true);
  const std::vector<std::shared_ptr<Actor>>& getChildren() const { return children_; }
  bool hasChildren() const { return !children_.empty(); }
  // The shared pointer of a child, or null.
  std::shared_ptr<Actor> findChild(const Actor* actor) const;
  // The first actor of that name in the subtree (depth-first), or null.
  Actor* findActor(std::string_view name) const;
  bool swapActor(int first, int second);

  void setTransform(bool transform) { transform_ = transform; }
  bool isTransform() const { return transform_; }
  // Clipping also turns transform on.
  virtual void setClip(bool clip);
  bool getClip() const { return clip_; }

  // Only children overlapping the area (in the group's coordinates) are
  // drawn; none set: all are.
  void setCullingArea(std::optional<Rectangle> area) { cullingArea_ = area; }
  const std::optional<Rectangle>& getCullingArea() const { return cullingArea_; }

  // Converts from this group's coordinates into a descendant's.
  Vector2 localToDescendantCoordinates(const Actor& descendant, Vector2 localCoords) const;

  void setStage(Stage* stage) override;

  // The transform from this group's coordinates to its parent's frame of
  // drawing (the batch transform in use when the group draws).
  Matrix4 computeTransform() const;

 protected:
  // Called after the child list changed.
  virtual void childrenChanged() {}
  void drawChildren(Batch& batch, float parentAlpha);
  // Transform on, or scaled or rotated.
  bool drawsTransformed() const;
  void applyTransform(Batch& batch, const Matrix4& transform);
  void resetTransform(Batch& batch);

 private:
  friend class Actor;
  class ChildSnapshot;
  void adopt(std::shared_ptr<Actor>& actor);

  std::vector<std::shared_ptr<Actor>> children_;
  // The children as an iteration began, reused from frame to frame; a
  // nested iteration of the same group takes a copy of its own.
  std::vector<std::shared_ptr<Actor>> snapshot_;
  bool snapshotInUse_ = false;
  std::optional<Rectangle> cullingArea_;
  Matrix4 oldTransform_;
  bool transform_ = true;
  bool clip_ = false;
};

}  // namespace fw
