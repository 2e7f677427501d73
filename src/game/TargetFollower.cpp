/*
 * Turns a tap on a creature into a walk that ends with a look request, and with a chat request for
 * an NPC. A tap stores the target in the state shared through Movement and runs a first follow
 * pass at once; later calls of updateFollowTarget() test reach, refill the walk queue when the
 * creature has moved, and drop the target once it is reached, lost or unreachable. The frame over
 * an NPC has its own creature id, refreshed at the start of each follow pass. Time passes only
 * through the delta given to that method.
 */
#include "game/TargetFollower.h"

#include <algorithm>
#include <cstdlib>

#include "core/ClientSettings.h"
#include "core/NameCase.h"
#include "framework/core/Log.h"
#include "game/Movement.h"
#include "render/PlayerAvatar.h"
#include "world/Creature.h"
#include "world/GameScreenRequests.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

constexpr int kNpc = 3;
constexpr int kEquipmentSlotIndex = 9;  // slot 10

}  // namespace

void TargetFollower::onCreatureTapped(const Creature& creature) {
  TargetState& target = movement_.target();
  const int64_t now = movement_.nowMillis();
  // Both taps must hit the same creature less than 350 ms apart. The second one stores -1 instead
  // of the id, so taps at 0, 300 and 500 ms give one double tap at 300, and the tap at 500 starts
  // a new pair.
  const bool doubleTap =
      creature.getId() == target.lastTappedCreatureId && now - target.lastTapMillis < kDoubleTapMillis;
  target.lastTappedCreatureId = doubleTap ? -1 : creature.getId();
  target.lastTapMillis = now;
  // A wizard keeps the long reach only for a single tap on a creature that is no NPC, and without
  // one of the melee weapons. A double tap forces walking up close.
  const bool melee = !isWizardCharacter() || hasWizardMeleeWeapon() || creature.getKind() == kNpc || doubleTap;
  setTarget(creature);
  // setTarget() resets the reach to 1, so the real value has to be stored after it.
  target.attackReach = melee ? 1 : kWizardReach;
  // Tests again with reach 4, as the pass inside setTarget() used 1. If that pass already ended
  // the target, this one returns early.
  if (!melee) updateFollowTarget(0);
}

void TargetFollower::setTarget(const Creature& creature) {
  TargetState& target = movement_.target();
  WalkState& walk = movement_.walk();
  target.attackReach = 1;
  // Drops what an earlier tap planned to do on arrival, so that it does not fire at the end of
  // this walk.
  walk.takeOnArrival = false;
  walk.usableTarget.reset();
  target.targetCreatureId = creature.getId();
  // With no planned tile and a timer of 0, the pass below may plan a route at once, provided the
  // player is idle.
  target.lastPlannedTargetTile.reset();
  target.replanTimer = 0;
  walk.stepLocked = false;
  target.talkOnReach = creature.getKind() == kNpc;
  const bool npc = creature.getKind() == kNpc;
  const int id = creature.getId();
  updateFollowTarget(0);
  // A target reached at once is already forgotten: no frame is left behind.
  if (npc && target.hasTarget()) {
    showNpcTalkFrame(id);
  } else if (!npc) {
    hideNpcTalkFrame();
  }
}

// Forgets the target but leaves the walk queue alone, so callers that want the player to stop
// empty it themselves. The last tapped id also stays, which lets a double tap work on a creature
// that was reached by the first tap.
void TargetFollower::clearTarget() {
  TargetState& target = movement_.target();
  target.targetCreatureId = -1;
  target.talkOnReach = false;
  target.lastPlannedTargetTile.reset();
  target.replanTimer = 0;
  hideNpcTalkFrame();
}

void TargetFollower::updateFollowTarget(float delta) {
  // Comes before the target check, so a frame shown without a target still follows its creature.
  updateNpcTalkFrame();
  TargetState& target = movement_.target();
  WalkState& walk = movement_.walk();
  if (!target.hasTarget()) return;
  target.replanTimer = std::max(0.0f, target.replanTimer - delta);

  const int id = target.targetCreatureId;
  // Looked up by id on every pass, since the creature may have left the world since the last one.
  const Creature* creature = movement_.context().world.findCreature(id);
  if (creature == nullptr || !creature->isVisible()) {
    clearTarget();
    return;
  }
  const TilePosition p = movement_.context().settings.getPlayerPosition();
  const TilePosition q = creature->getPosition();
  if (p.getFloor() != q.getFloor()) {
    clearTarget();
    return;
  }
  const bool inReach = p == q || Directions::isAdjacent(p, q) ||
                       (target.attackReach >= 2 && hasLineOfSight(p, q, target.attackReach));
  if (inReach) {
    const int8_t d = Directions::directionBetween(p, q);
    // NONE gives no direction to turn to, so the facing stays as it is.
    if (d != Directions::NONE) movement_.context().avatar.setFacing(Directions::directionIndex(d));
    walk.lastLookedCreatureId = id;
    lookAtCreature(id);
    // Must come before clearTarget(), which resets talkOnReach.
    if (target.talkOnReach && creature->getKind() == kNpc) talkToNpc(id);
    // Ending the target here is what keeps the look and chat requests from being sent again on the
    // next pass.
    clearTarget();
    movement_.clearWalkQueue();
    return;
  }

  walk.pathDestination = q;
  if (target.lastPlannedTargetTile == q) return;
  const bool idle = !walk.gliding && walk.stepCooldown <= 0;
  // Planning needs an idle player in both cases. While the timer runs the queue must be empty too;
  // once it is 0, a route with steps left may be replaced.
  if (target.replanTimer > 0 ? !(walk.walkQueue.empty() && idle) : !idle) return;

  walk.tapIndicators.clear();
  walk.takeOnArrival = false;
  walk.usableTarget.reset();
  walk.stepLocked = false;
  std::optional<Path> route = movement_.paths().findPath(p, q, true, true);
  walk.walkQueue.clear();
  if (!route || route->empty()) {
    // An unreachable target is dropped.
    clearTarget();
    movement_.clearWalkQueue();
    return;
  }
  walk.walkQueue.assign(route->begin(), route->end());
  target.lastPlannedTargetTile = q;
  target.replanTimer = kReplanSeconds;
}

// Bresenham walk with the distance limit taken on the longer axis. From (0,0) to (4,2) it tests
// (1,1), (2,1) and (3,2), then arrives.
bool TargetFollower::hasLineOfSight(const TilePosition& from, const TilePosition& to, int range) const {
  if (from.getFloor() != to.getFloor()) return false;
  // Widened to 64 bits before subtracting, so far apart coordinates cannot overflow.
  const int64_t dx = std::llabs(static_cast<int64_t>(to.getX()) - from.getX());
  const int64_t dy = std::llabs(static_cast<int64_t>(to.getY()) - from.getY());
  if (std::max(dx, dy) > range) return false;
  const int sx = from.getX() < to.getX() ? 1 : -1;
  const int sy = from.getY() < to.getY() ? 1 : -1;
  int64_t err = dx - dy;
  int32_t x = from.getX();
  int32_t y = from.getY();
  while (true) {
    // Matters on the first round, when both ends are the same tile; later arrivals return at the
    // check after the step.
    if (x == to.getX() && y == to.getY()) return true;
    const int64_t e = 2 * err;
    if (e >= -dy) {
      err -= dy;
      x += sx;
    }
    if (e <= dx) {
      err += dx;
      y += sy;
    }
    if (x == to.getX() && y == to.getY()) return true;
    if (movement_.walkability().isBlocked(TilePosition(x, y, from.getFloor()))) return false;
  }
}

bool TargetFollower::isWizardCharacter() const {
  // The world's flag wins. Otherwise the first saved character with the current name, ignoring
  // case, decides by its vocation.
  if (movement_.context().world.player().isWizard) return true;
  const ClientSettings& settings = movement_.context().settings;
  const std::string name = settings.getCharacterName();
  if (name.empty()) return false;
  for (const SavedCharacter& saved : settings.getSavedCharacters()) {
    if (NameCase::equalsIgnoreCase(saved.getName(), name)) return NameCase::equalsIgnoreCase(saved.getVocation(), "wizard");
  }
  return false;
}

bool TargetFollower::hasWizardMeleeWeapon() const {
  // The slot list must hold at least ten entries, as the index is not checked.
  const int item = movement_.context().world.slotItemIds()[kEquipmentSlotIndex];
  return item == 11174 || item == 10083;
}

void TargetFollower::lookAtCreature(int id) {
  // A failed send is logged and swallowed, so the follow pass still goes on to clear the target
  // and the queue.
  try {
    movement_.context().requests.requestLookCreature(id);
  } catch (const std::exception& failure) {
    fw::Log::error(Movement::kTag, "Failed to send RequestLookCreature", failure);
  }
}

void TargetFollower::talkToNpc(int id) {
  try {
    movement_.context().requests.requestChatWithNpc(id);
  } catch (const std::exception& failure) {
    fw::Log::error(Movement::kTag, "Failed to send RequestChatWithNpc", failure);
  }
}

void TargetFollower::showNpcTalkFrame(int id) {
  movement_.target().npcTalkFrameCreatureId = id;
  updateNpcTalkFrame();
}

void TargetFollower::hideNpcTalkFrame() {
  // The id goes first, so later updates return early even when no placing callback is set.
  movement_.target().npcTalkFrameCreatureId = -1;
  if (movement_.context().placeNpcTalkFrame) movement_.context().placeNpcTalkFrame(false, 0, 0);
}

void TargetFollower::updateNpcTalkFrame() {
  const int id = movement_.target().npcTalkFrameCreatureId;
  if (id == -1) return;
  const Creature* creature = movement_.context().world.findCreature(id);
  if (creature == nullptr || !creature->isVisible()) {
    // A creature that is gone or invisible loses its frame for good, while one merely out of view
    // keeps the id and gets the frame back on return.
    hideNpcTalkFrame();
    return;
  }
  if (!movement_.context().placeNpcTalkFrame) return;
  const TilePosition p = creature->getPosition();
  const float tileSize = static_cast<float>(movement_.context().settings.getTileSize());
  const bool inView = movement_.view().isInView(p);
  // Tile coordinates become pixels: x 10 with a tile size of 32 gives 320.
  movement_.context().placeNpcTalkFrame(inView, static_cast<float>(p.getX()) * tileSize,
                                        static_cast<float>(p.getY()) * tileSize);
}

}  // namespace velmar
