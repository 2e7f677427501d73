/*
 * Keeps the child list of a group and passes acting, drawing, hit-testing and stage changes down
 * to the children. Adding first detaches the actor from its old parent, then sets parent and stage
 * together, and removal clears both, so a child's links match the list that holds it. Acting and
 * drawing walk a snapshot of the list, since callbacks may change it. Drawing either installs a
 * batch transform or shifts each child by the group's position for the length of its draw call.
 */
#include "framework/scene/Group.h"

#include <algorithm>

#include "framework/graphics/Affine2.h"
#include "framework/graphics/Batch.h"
#include "framework/scene/Stage.h"

namespace fw {

// The child list as it was when an iteration began: an actor may remove
// itself (or others) while acting or drawing. The group's own buffer keeps
// its capacity, so a warm frame allocates nothing; it lets the children go
// once the iteration ends.
class Group::ChildSnapshot {
 public:
  // The first iteration fills the group's shared buffer. One that begins inside it must not
  // overwrite that buffer, so it takes its own copy. Either way the shared pointers keep removed
  // children alive until the iteration ends.
  explicit ChildSnapshot(Group& group) : group_(group), nested_(group.snapshotInUse_) {
    if (nested_) {
      copy_ = group.children_;
    } else {
      group.snapshotInUse_ = true;
      group.snapshot_.assign(group.children_.begin(), group.children_.end());
    }
  }
  ~ChildSnapshot() {
    if (nested_) return;
    // Cleared while the flag is still set: if letting go of a child starts another iteration of
    // this group, that one copies the list instead of using the buffer being emptied.
    group_.snapshot_.clear();
    group_.snapshotInUse_ = false;
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  const std::vector<std::shared_ptr<Actor>>& children() const { return nested_ ? copy_ : group_.snapshot_; }

 private:
  Group& group_;
  bool nested_;
  std::vector<std::shared_ptr<Actor>> copy_;
};

Group::~Group() {
  // Children may outlive the group in other hands.
  for (auto& child : children_) {
    child->setParent(nullptr);
    child->setStage(nullptr);
  }
}

void Group::act(float delta) {
  // The group's own actions run before the snapshot is taken, so children they add or remove are
  // already accounted for.
  Actor::act(delta);
  if (children_.empty()) return;
  ChildSnapshot snapshot(*this);
  for (const auto& child : snapshot.children()) {
    // A child that an earlier sibling removed or moved to another group is still in the snapshot;
    // the parent check skips it.
    if (child->getParent() == this) child->act(delta);
  }
}

bool Group::drawsTransformed() const {
  return transform_ || getScaleX() != 1 || getScaleY() != 1 || getRotation() != 0;
}

void Group::draw(Batch& batch, float parentAlpha) {
  if (!drawsTransformed()) {
    drawChildren(batch, parentAlpha);
    return;
  }
  applyTransform(batch, computeTransform());
  if (clip_) {
    // The clip rectangle starts at (0, 0) because the group's transform is already in the batch.
    // When clipBegin returns false, neither the children nor clipEnd run.
    if (clipBegin(0, 0, getWidth(), getHeight())) {
      drawChildren(batch, parentAlpha);
      clipEnd();
    }
  } else {
    drawChildren(batch, parentAlpha);
  }
  resetTransform(batch);
}

void Group::drawChildren(Batch& batch, float parentAlpha) {
  // Alpha multiplies down the tree: a parent alpha of 0.5 and a group alpha of 0.5 give the
  // children 0.25.
  parentAlpha *= getColor().a;
  ChildSnapshot snapshot(*this);
  const Rectangle* cull = cullingArea_ ? &*cullingArea_ : nullptr;
  bool transformed = drawsTransformed();
  // For a group at (50, 20) without a transform, a child at (5, 5) is drawn at (55, 25) and then
  // put back. Culling uses the unshifted position, as the area is in the group's coordinates.
  float offsetX = transformed ? 0 : getX();
  float offsetY = transformed ? 0 : getY();
  for (const auto& child : snapshot.children()) {
    if (!child->isVisible()) continue;
    float cx = child->getX(), cy = child->getY();
    if (cull && !cull->overlaps(Rectangle(cx, cy, child->getWidth(), child->getHeight()))) continue;
    if (transformed) {
      child->draw(batch, parentAlpha);
    } else {
      // Without a transform the children draw in the parent's frame:
      // shift them by the group's position while they draw.
      child->setPositionRaw(cx + offsetX, cy + offsetY);
      child->draw(batch, parentAlpha);
      child->setPositionRaw(cx, cy);
    }
  }
}

Matrix4 Group::computeTransform() const {
  Affine2 local;
  float ox = getOriginX(), oy = getOriginY();
  // Scale and rotation pivot on the origin, so that point stays put. With position (100, 50),
  // origin (10, 10) and scale 2, the origin lands on (110, 60) and the corner (0, 0) on (90, 40).
  local.setToTrnRotScl(getX() + ox, getY() + oy, getRotation(), getScaleX(), getScaleY());
  if (ox != 0 || oy != 0) local.translate(-ox, -oy);
  Matrix4 result;
  result.set(local);
  return result;
}

void Group::applyTransform(Batch& batch, const Matrix4& transform) {
  // The previous matrix is kept in a member for resetTransform, so the two calls must come in
  // pairs around the drawing of the children.
  oldTransform_ = batch.getTransformMatrix();
  batch.setTransformMatrix(oldTransform_ * transform);
}

void Group::resetTransform(Batch& batch) { batch.setTransformMatrix(oldTransform_); }

Actor* Group::hit(float x, float y, bool touchable) {
  if (touchable && getTouchable() == Touchable::disabled) return nullptr;
  if (!isVisible()) return nullptr;
  if (clip_ && (x < 0 || x >= getWidth() || y < 0 || y >= getHeight())) return nullptr;
  // Walks backwards so that the child drawn last, on top, wins. Without clipping, children outside
  // the group's rectangle can be hit too; the group itself is tried only after all of them.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Actor& child = **it;
    Vector2 local = child.parentToLocalCoordinates(Vector2(x, y));
    if (Actor* hit = child.hit(local.x, local.y, touchable)) return hit;
  }
  return Actor::hit(x, y, touchable);
}

void Group::clear() {
  Actor::clear();
  clearChildren(true);
}

void Group::clearActionsDeep() {
  clearActions();
  // A copy: what a dropped action frees may change the children.
  const std::vector<std::shared_ptr<Actor>> children = children_;
  for (const auto& child : children) {
    if (auto* group = dynamic_cast<Group*>(child.get())) {
      group->clearActionsDeep();
    } else {
      child->clearActions();
    }
  }
}

void Group::adopt(std::shared_ptr<Actor>& actor) {
  // Moving an actor between parents passes false for unfocus, so this step does not ask the stage
  // to drop its focus.
  if (Group* old = actor->getParent()) old->removeActor(actor.get(), false);
}

void Group::addActor(std::shared_ptr<Actor> actor) {
  if (!actor || actor.get() == this) return;
  adopt(actor);
  children_.push_back(actor);
  actor->setParent(this);
  actor->setStage(getStage());
  childrenChanged();
}

void Group::addActorAt(int index, std::shared_ptr<Actor> actor) {
  if (!actor || actor.get() == this) return;
  adopt(actor);
  // Clamped after adopt, because taking the actor out of this same group shortens the list.
  index = std::clamp(index, 0, static_cast<int>(children_.size()));
  children_.insert(children_.begin() + index, actor);
  actor->setParent(this);
  actor->setStage(getStage());
  childrenChanged();
}

void Group::addActorBefore(const Actor* before, std::shared_ptr<Actor> actor) {
  if (!actor) return;
  adopt(actor);
  // The index is looked up after adopt for the same reason. Moving A before C in A, B, C first
  // leaves B, C, where C is at 1, and gives B, A, C. An unknown neighbour puts the actor at the
  // front.
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == before; });
  addActorAt(it == children_.end() ? 0 : static_cast<int>(it - children_.begin()), std::move(actor));
}

void Group::addActorAfter(const Actor* after, std::shared_ptr<Actor> actor) {
  if (!actor) return;
  adopt(actor);
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == after; });
  // Here an unknown neighbour puts the actor at the end.
  int index = it == children_.end() ? static_cast<int>(children_.size()) : static_cast<int>(it - children_.begin()) + 1;
  addActorAt(index, std::move(actor));
}

bool Group::removeActor(const Actor* actor, bool unfocus) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == actor; });
  if (it == children_.end()) return false;
  removeActorAt(static_cast<int>(it - children_.begin()), unfocus);
  return true;
}

std::shared_ptr<Actor> Group::removeActorAt(int index, bool unfocus) {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  // This pointer keeps the actor alive after it leaves the list and is handed to the caller.
  std::shared_ptr<Actor> actor = children_[index];
  if (unfocus) {
    if (Stage* stage = getStage()) stage->unfocus(actor.get());
  }
  // Focus handling may have changed the list.
  auto it = std::find(children_.begin(), children_.end(), actor);
  // The focus change already took the actor out, so its links are left as that removal set them
  // and childrenChanged is not called again.
  if (it == children_.end()) return actor;
  children_.erase(it);
  actor->setParent(nullptr);
  actor->setStage(nullptr);
  childrenChanged();
  return actor;
}

void Group::clearChildren(bool unfocus) {
  // The list is emptied before any focus call, so code run from there sees a group without
  // children and cannot disturb this loop. The local vector keeps the children alive until
  // childrenChanged has returned.
  std::vector<std::shared_ptr<Actor>> removed = std::move(children_);
  children_.clear();
  Stage* stage = getStage();
  for (auto& child : removed) {
    if (unfocus && stage) stage->unfocus(child.get());
    child->setParent(nullptr);
    child->setStage(nullptr);
  }
  childrenChanged();
}

std::shared_ptr<Actor> Group::findChild(const Actor* actor) const {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == actor; });
  return it == children_.end() ? nullptr : *it;
}

Actor* Group::findActor(std::string_view name) const {
  // All direct children are compared before any subgroup is searched, so a direct child wins over
  // a deeper actor of the same name in an earlier sibling.
  for (auto& child : children_) {
    if (child->getName() == name) return child.get();
  }
  for (auto& child : children_) {
    if (auto* group = dynamic_cast<Group*>(child.get())) {
      if (Actor* found = group->findActor(name)) return found;
    }
  }
  return nullptr;
}

bool Group::swapActor(int first, int second) {
  int size = static_cast<int>(children_.size());
  if (first < 0 || first >= size || second < 0 || second >= size) return false;
  std::swap(children_[first], children_[second]);
  return true;
}

void Group::setClip(bool clip) {
  clip_ = clip;
  if (clip) transform_ = true;
}

Vector2 Group::localToDescendantCoordinates(const Actor& descendant, Vector2 localCoords) const {
  Group* parent = descendant.getParent();
  if (!parent) return localCoords;
  // Recurses up to this group first, then converts one level at a time on the way back down to the
  // descendant.
  if (parent != this) localCoords = localToDescendantCoordinates(*parent, localCoords);
  return descendant.parentToLocalCoordinates(localCoords);
}

void Group::setStage(Stage* stage) {
  Actor::setStage(stage);
  for (auto& child : children_) child->setStage(stage);
}

}  // namespace fw
