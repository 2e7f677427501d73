/*
 * Moves the player one tile at a time and shows each step at once by gliding the camera, without
 * waiting for the server. Keys, held directions and routes all end in requestStep, which checks
 * the tile, sends the step and sets up the glide in the shared WalkState. stepWorldLogic drives
 * this each frame: input first, then the glide, the watchdogs and a waiting shop entry, then
 * following and the route. Tile choices only fill walkQueue and the destination fields;
 * stepAutoWalk consumes the queue and finishWalk does what was wanted on arrival.
 */
#include "game/Movement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/KeyAction.h"
#include "core/KeyBindings.h"
#include "framework/core/Clock.h"
#include "framework/core/Input.h"
#include "framework/core/Log.h"
#include "framework/graphics/OrthographicCamera.h"
#include "game/NavigationGuide.h"
#include "game/TargetFollower.h"
#include "render/PlayerAvatar.h"
#include "world/CatalogueSpriteFlags.h"
#include "world/Creature.h"
#include "world/GameScreenRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// Framework key codes of the fixed walk keys, per direction up, right,
// down, left: the letter and the arrow.
constexpr std::array<std::array<int, 2>, 4> kWalkKeys{{{51, 19}, {32, 22}, {47, 20}, {29, 21}}};

// Halves go upward for negative values too: 2.5 gives 3 and -2.5 gives -2, whereas std::round
// would give -3.
float roundHalfUp(float v) { return std::floor(v + 0.5f); }

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

// query_ is built on walkability_ and occupancy_, and paths_ on query_. C++ initialises members in
// the order of their declaration, so the class must declare them in this order. The clock lambda
// and the two helpers keep this object's address, so it must not move.
Movement::Movement(MovementContext context)
    : context_(std::move(context)),
      walkability_(std::as_const(context_.world),
                   context_.spriteFlags ? *context_.spriteFlags : CatalogueSpriteFlags::instance()),
      occupancy_(context_.world, [this] { return nowMillis(); }),
      query_(walkability_, occupancy_),
      paths_(query_),
      follower_(std::make_unique<TargetFollower>(*this)),
      guide_(std::make_unique<NavigationGuide>(*this)) {}

// Defined here because unique_ptr needs the complete types of the follower and the guide to delete
// them.
Movement::~Movement() = default;

int64_t Movement::nowMillis() const {
  // Without an injected clock, the time since some fixed start is used; it serves for measuring
  // intervals, not as a date.
  return context_.nowMillis ? context_.nowMillis() : fw::Time::nanoTime() / 1'000'000;
}

GameUiPort* Movement::hud() const { return context_.hud ? context_.hud() : nullptr; }
// The offsets are in tiles and are subtracted from the player's tile to place the camera. With the
// fallback of -2 and 32-pixel tiles, a player at x 10 puts the camera at (10 + 2) * 32 = 384.
float Movement::offsetX() const { return context_.cameraOffsetX ? context_.cameraOffsetX() : -2.0f; }
float Movement::offsetY() const { return context_.cameraOffsetY ? context_.cameraOffsetY() : 0.0f; }

TilePosition Movement::predictedPlayerTile() const {
  // Derived from the camera, not from the stored position, so the next step starts where the glide
  // has led even if the stored position still lags behind. Only the floor comes from the settings.
  return ViewWindow::predictedPlayerTile(context_.camera.position.x, context_.camera.position.y,
                                         context_.settings.getTileSize(), offsetX(), offsetY(),
                                         context_.settings.getPlayerFloor());
}

bool Movement::isPlayerOnUsableTile() const { return hasUsableSprite(context_.settings.getPlayerPosition()); }

// ------------------------------------------------------------------ walking

bool Movement::isInputBlocked() const {
  // Tested before the HUD, so a shop entry blocks input even when there is no HUD. Callbacks left
  // unset count as nothing open.
  if (walk_.shopEntryActive) return true;
  if (GameUiPort* h = hud()) {
    if (h->isNpcDialogOpen() || h->isShopWindowOpen() || h->isHudBlocked() || h->isCraftingWindowOpen() ||
        h->isTradeWindowOpen()) {
      return true;
    }
  }
  return context_.outfitShopOpen && context_.outfitShopOpen();
}

// Drops the route and what was to happen at its end but keeps walkTarget, so finishWalk can plan a
// new leg toward a distant goal afterwards.
void Movement::emptyRoute() {
  walk_.walkQueue.clear();
  walk_.tapIndicators.clear();
  walk_.takeOnArrival = false;
  walk_.pathDestination.reset();
  walk_.usableTarget.reset();
}

void Movement::clearWalkQueue() {
  emptyRoute();
  walk_.walkTarget.reset();
  walk_.noProgressCount = 0;
  // The highest value makes any real distance count as progress for the next walk.
  walk_.bestWalkDistance = INT32_MAX;
}

// Ends the glide where the camera stands, without recentring. The waiting shop tile goes too, or
// its request would still be sent for a step that was broken off.
void Movement::stopStepGlide() {
  walk_.gliding = false;
  walk_.stepCooldown = 0;
  walk_.glideRemaining = 0;
  walk_.glideSpeedX = 0;
  walk_.glideSpeedY = 0;
  context_.avatar.stopWalking();
  walk_.pendingShopTile.reset();
}

void Movement::centerCamera() {
  const float tileSize = static_cast<float>(context_.settings.getTileSize());
  const TilePosition p = context_.settings.getPlayerPosition();
  context_.camera.position.set((static_cast<float>(p.getX()) - offsetX()) * tileSize,
                               (static_cast<float>(p.getY()) - offsetY()) * tileSize, 0);
  context_.camera.update();
  // The glide start follows the camera, so no later reader sees a start from before the jump.
  walk_.glideStartX = context_.camera.position.x;
  walk_.glideStartY = context_.camera.position.y;
}

// Returns the view to the stored player tile and gives up the predicted step. stepLocked stays
// set, so held keys and held directions take no step until something clears it; a caller that
// wants walking to go on must clear it after this call.
void Movement::stopWalkingAndRecenter() {
  follower_->clearTarget();
  walk_.playerStepDestination.reset();
  walk_.pendingShopTile.reset();
  walk_.stepLocked = true;
  walk_.gliding = false;
  walk_.glideRemaining = 0;
  walk_.glideSpeedX = 0;
  walk_.glideSpeedY = 0;
  emptyRoute();
  walk_.pendingDirection.reset();
  centerCamera();
  walk_.stepCooldown = 0;
  context_.avatar.stopWalking();
}

// source identifies who holds the direction, such as the pointer of a drag. A newer source
// replaces the older one, whose later release is then ignored by stopHeldDirection.
void Movement::startHeldDirection(int source, int direction) {
  walk_.heldDirectionActive = true;
  walk_.heldDirectionSource = source;
  walk_.heldDirection = static_cast<int8_t>(direction);
  follower_->clearTarget();
  clearWalkQueue();
  walk_.pendingDirection.reset();
  walk_.stepLocked = false;
  // The first step is taken at once if possible; otherwise stepWorldLogic takes it on a later
  // frame while the direction is held.
  if (!isInputBlocked() && stepMayStart() && !walk_.stepLocked) requestStep(direction);
}

void Movement::stopHeldDirection(int source) {
  if (source != walk_.heldDirectionSource) return;
  walk_.heldDirectionActive = false;
  walk_.heldDirectionSource = WalkState::kNoSource;
}

void Movement::walkToChosenTile(const TilePosition& tile) {
  const TilePosition player = context_.settings.getPlayerPosition();
  // Routes stay on one floor, so a tile on another floor changes nothing, not even the current
  // walk.
  if (tile.getFloor() != player.getFloor()) return;
  walk_.tapIndicators.clear();
  walk_.walkQueue.clear();
  walk_.takeOnArrival = false;
  walk_.usableTarget.reset();
  walk_.noProgressCount = 0;
  walk_.walkTarget = tile;
  walk_.pathDestination = tile;
  // The first leg is planned from this same distance and so does not count as progress; only a
  // later leg that starts nearer does.
  walk_.bestWalkDistance = Directions::manhattanDistance(player, tile);
  replanWalkTarget();
}

void Movement::replanWalkTarget() {
  if (!walk_.walkTarget) return;
  const int64_t now = nowMillis();
  // Limits how often the costly search runs. A call that comes too soon keeps walkTarget, so
  // finishWalk can ask again on a later frame. replannedOnce lets the first call through whatever
  // the clock reads.
  if (walk_.replannedOnce && now - walk_.lastReplanMillis < kReplanIntervalMillis) return;
  walk_.lastReplanMillis = now;
  walk_.replannedOnce = true;
  walk_.walkQueue.clear();

  const TilePosition p = context_.settings.getPlayerPosition();
  const TilePosition t = *walk_.walkTarget;
  // Close to the goal a full search must end exactly on it. If it does not, or the goal is further
  // off, a search of limited depth supplies one leg, and the next leg is planned when that one is
  // walked.
  if (Directions::manhattanDistance(p, t) <= kNearWalkTarget) {
    std::optional<Path> q = paths_.searchPath(p, t, true, true, true);
    if (q && !q->empty() && PathFinder::pathEnd(p, *q) == t) {
      walk_.walkQueue.assign(q->begin(), q->end());
      return;
    }
  }
  std::optional<Path> leg = paths_.searchPathBounded(p, t, kLegDepth, true, true, true);
  if (leg && !leg->empty()) {
    walk_.walkQueue.assign(leg->begin(), leg->end());
    const int32_t d = Directions::manhattanDistance(p, t);
    // Progress is measured where legs begin. With a best of 40, a leg planned at distance 33
    // resets the count and makes 33 the best; one planned later at 36 adds one to the count.
    if (d < walk_.bestWalkDistance) {
      walk_.noProgressCount = 0;
      walk_.bestWalkDistance = d;
      return;
    }
    if (++walk_.noProgressCount < kLegsWithoutProgress) return;
  }
  // No leg was found or too many brought the player no nearer, so the goal is given up instead of
  // wandering for ever.
  clearWalkQueue();
  walk_.walkTarget.reset();
}

void Movement::replanRoute(const TilePosition& from) {
  // pathDestination must be set, as it is read without a test. On success the take flag and the
  // destination stay; without a route the whole walk is dropped.
  std::optional<Path> route = paths_.findPath(from, *walk_.pathDestination, true, true);
  walk_.walkQueue.clear();
  if (!route || route->empty()) {
    clearWalkQueue();
  } else {
    walk_.walkQueue.assign(route->begin(), route->end());
  }
}

void Movement::lookAtBumpedCreature(const Creature& creature, const TilePosition& tile, int direction) {
  const int id = creature.getId();
  walk_.lastLookedCreatureId = id;
  context_.avatar.setFacing(Directions::directionIndex(direction));
  stopWalkingAndRecenter();
  // Pressing on toward it is then a bump into a tile already looked at.
  walk_.lastBumpedTile = tile;
  // Comes last because stopWalkingAndRecenter clears the follower's target.
  follower_->lookAtCreature(id);
}

// Tries one step and returns nothing: a caller sees that a step began by gliding changing from
// false to true. Refusals and failed sends both end in a plain return, the latter with a log
// entry.
void Movement::requestStep(int direction) {
  try {
    TilePosition from = predictedPlayerTile();
    TilePosition to = Directions::neighbourPosition(from, direction);
    fw::Log::debug(kMoveTag, "from=" + std::to_string(from.getX()) + "," + std::to_string(from.getY()) +
                                 " dir=" + std::to_string(direction) + " target=" + std::to_string(to.getX()) + "," +
                                 std::to_string(to.getY()) + " canWalk=" + flag(walkability_.canStep(from, direction)) +
                                 " occupied=" + flag(occupancy_.isMonsterOn(to)) +
                                 " usable=" + flag(walkability_.hasUsableAhead(from, direction)) +
                                 " hasTile=" + flag(walkability_.hasTile(to)) +
                                 " tileMapSize=" + std::to_string(std::as_const(context_.world).tileMap().size()));
    // A chained step can arrive here with the last glide still marked as running, so a block has
    // to end that glide too.
    if (isInputBlocked()) {
      stopStepGlide();
      return;
    }
    // A step of the player's own ends a follow that has no route left.
    if (target_.hasTarget() && walk_.walkQueue.empty()) follower_->clearTarget();

    // Cleared before the checks, so a refused step leaves no destination behind.
    walk_.playerStepDestination.reset();
    from = predictedPlayerTile();
    to = Directions::neighbourPosition(from, direction);
    const Creature* creature = occupancy_.creatureOnTile(to);
    const bool usableAhead = walkability_.hasUsableAhead(from, direction);

    // The route merely passes a usable tile: stop in front of it.
    if (usableAhead && !walk_.walkQueue.empty() && walk_.usableTarget != to) {
      stopStepGlide();
      walk_.stepLocked = false;
      emptyRoute();
      return;
    }

    if (creature != nullptr) {
      const bool alreadyLooked = creature->getId() == walk_.lastLookedCreatureId;
      // The first push at a creature of a kind other than 1 looks at it instead of stepping. A
      // second push passes this test, and then either enters the tile or, if a monster stands
      // there, is refused further down.
      if (creature->getKind() != 1 && !alreadyLooked && walk_.walkQueue.empty()) {
        lookAtBumpedCreature(*creature, to, direction);
        return;
      }
      if (TileOccupancy::isMonsterKind(creature->getKind())) {
        // On a route a monster is something to walk around, so a new route is planned from here
        // and no step is taken now.
        if (walk_.pathDestination && !walk_.walkQueue.empty()) {
          replanRoute(from);
          return;
        }
        if (!alreadyLooked) {
          lookAtBumpedCreature(*creature, to, direction);
          return;
        }
      }
    } else {
      // With no creature ahead the memory is cleared, so the same one can be looked at again
      // later.
      walk_.lastLookedCreatureId = -1;
    }

    // Entering a usable tile: the shop entry follows and holds the input.
    if (usableAhead) {
      // The HUD is blocked only now, after the isInputBlocked test above; set any earlier, the
      // block would refuse this very step. If the step fails below, both flags and the lock are
      // taken back.
      if (GameUiPort* h = hud()) {
        h->setShopEntryPending(true);
        h->setHudBlocked(true);
      }
      emptyRoute();
      walk_.stepLocked = true;
    }

    const bool guided = navigation_.navigationTarget && navigation_.navigationText;
    const bool foAhead = guided && walkability_.hasFoSpriteAhead(from, direction);
    if (foAhead) navigation_.floorChangePending = true;

    if (!walkability_.canStep(from, direction) || occupancy_.isMonsterOn(to)) {
      if (usableAhead) {
        if (GameUiPort* h = hud()) {
          h->setShopEntryPending(false);
          h->setHudBlocked(false);
        }
        walk_.stepLocked = false;
        walk_.pendingShopTile.reset();
        walk_.usableTarget.reset();
      }
      context_.avatar.setFacing(Directions::directionIndex(direction));
      context_.avatar.stopWalking();
      walk_.playerStepDestination.reset();
      // Pushing on against the same tile turns the avatar but sends no more look requests, so a
      // held key asks once and not on every frame. A successful step clears the memory.
      if (walk_.lastBumpedTile == to) return;
      walk_.lastBumpedTile = to;
      if (const Creature* there = occupancy_.creatureOnTile(to)) {
        follower_->lookAtCreature(there->getId());
      } else {
        lookAtTileInDirection(direction);
      }
      return;
    }

    // The predicted step.
    walk_.lastBumpedTile.reset();
    walk_.stepDirection = static_cast<int8_t>(direction);
    walk_.playerStepDestination = to;
    context_.avatar.startWalking(Directions::directionIndex(direction));
    // Filled before the glide begins, because the camera is about to bring new cells into view.
    if (context_.fillMissingCellsAround) context_.fillMissingCellsAround(to);
    walk_.glideStartX = context_.camera.position.x;
    walk_.glideStartY = context_.camera.position.y;
    if (usableAhead) {
      // The frame sends the shop entry once the glide has ended.
      walk_.pendingShopTile = to;
      walk_.usableTarget.reset();
    } else {
      context_.requests.sendStep(direction);
    }
    // The minimum duration keeps the speed finite when the avatar reports zero.
    const float seconds =
        std::max(kMinStepSeconds, static_cast<float>(context_.avatar.getStepDuration()) / 1000.0f);
    const float tileSize = static_cast<float>(context_.settings.getTileSize());
    // One tile is covered in one step duration: with 32-pixel tiles and 400 ms the speed is 80
    // pixels per second, and the target lies 80 * 0.4 = 32 pixels from the start.
    const float speed = tileSize / seconds;
    walk_.stepCooldown = seconds;
    walk_.glideRemaining = tileSize;
    walk_.glideCarryX = 0;
    walk_.glideCarryY = 0;
    walk_.glideSpeedX = direction == Directions::RIGHT ? speed : direction == Directions::LEFT ? -speed : 0.0f;
    walk_.glideSpeedY = direction == Directions::DOWN ? speed : direction == Directions::UP ? -speed : 0.0f;
    walk_.glideTargetX = walk_.glideStartX + walk_.glideSpeedX * seconds;
    walk_.glideTargetY = walk_.glideStartY + walk_.glideSpeedY * seconds;
    // Set after the send, so a send that throws starts no new glide.
    walk_.gliding = true;
    if (guided && !foAhead) guide_->onPlayerStepped(to);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed to send move request", failure);
  }
}

void Movement::lookAtTileInDirection(int direction) {
  try {
    // Uses the stored position rather than the predicted one, and sends the tile as coordinates
    // within the view.
    const TilePosition tile = Directions::neighbourPosition(context_.settings.getPlayerPosition(), direction);
    const auto v = view().toViewCoordinates(tile);
    context_.requests.requestLookTile(v[0], v[1]);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed to send RequestLookTile", failure);
  }
}

void Movement::stepAutoWalk(bool textFieldFocused) {
  const TilePosition p = context_.settings.getPlayerPosition();
  if (stepMayStart() && !walk_.walkQueue.empty()) {
    // The direction is only read here and removed after the step has begun, because requestStep
    // takes an empty queue to mean a step of the player's own.
    const int8_t d = walk_.walkQueue.front();
    const TilePosition next = Directions::neighbourPosition(p, d);
    // Checked before requestStep so that the route can bend around a monster that has moved into
    // the way.
    if (walk_.pathDestination && occupancy_.isMonsterOn(next)) {
      replanRoute(p);
    } else if (walkability_.canStep(p, d)) {
      const bool wasGliding = walk_.gliding;
      requestStep(d);
      // A step has begun only if gliding was false before and is true now.
      if (wasGliding || !walk_.gliding) {
        // The request did not step: the route is stale.
        walk_.walkQueue.clear();
        if (walk_.walkTarget) replanWalkTarget();
      } else if (!walk_.walkQueue.empty()) {
        walk_.walkQueue.pop_front();
      }
    } else {
      walk_.walkQueue.clear();
      // The long-range goal comes first, since its plan replaces any route to pathDestination.
      if (walk_.walkTarget) {
        replanWalkTarget();
      } else if (walk_.pathDestination) {
        replanRoute(p);
      }
    }
  } else if (stepMayStart() && !textFieldFocused) {
    finishWalk(p);
  }
  // Covers walks that end without a glide to finish them, where the avatar would otherwise keep
  // walking on the spot.
  if (stepMayStart() && walk_.walkQueue.empty() && !walk_.heldDirectionActive && context_.avatar.isWalking()) {
    context_.avatar.stopWalking();
  }
}

void Movement::finishWalk(const TilePosition& p) {
  // A distant walk comes here after each leg. If a new leg was planned, the walk is not over and
  // the arrival actions wait.
  if (walk_.walkTarget) {
    if (*walk_.walkTarget == p) {
      walk_.walkTarget.reset();
      walk_.pathDestination.reset();
    } else {
      replanWalkTarget();
      if (!walk_.walkQueue.empty()) return;
    }
  }
  if (walk_.pathDestination && !walk_.takeOnArrival) {
    // Walked up to something that cannot be entered (an object chosen
    // with Go): look at it instead.
    const TilePosition destination = *walk_.pathDestination;
    if (p != destination && Directions::isAdjacent(p, destination) &&
        !walkability_.canStep(p, Directions::directionBetween(p, destination))) {
      walk_.lookOnArrival = true;
      walk_.lookTarget = destination;
    }
    walk_.pathDestination.reset();
  }
  // Looking has priority, so one call never sends both a look and a take.
  if (walk_.lookOnArrival && walk_.lookTarget) {
    try {
      const auto v = view().toViewCoordinates(*walk_.lookTarget);
      context_.requests.requestLookTile(v[0], v[1]);
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "RequestLookTile failed", failure);
    }
    // Cleared even after a failed send, or the request would be repeated on every idle frame.
    walk_.lookOnArrival = false;
    walk_.lookTarget.reset();
  } else if (walk_.takeOnArrival && walk_.pathDestination) {
    try {
      // The item may have been taken during the walk; then nothing is sent. If it is still there
      // but no slot is free, the player gets a local message instead.
      if (context_.world.groundItems().count(*walk_.pathDestination)) {
        const int slot = context_.world.firstFreeBackpackSlot();
        if (slot == -1) {
          context_.requests.sayLocally(
              Assets::translate(context_.settings.getLanguage(), "id_no_free_backpack_position_found"));
        } else {
          context_.requests.requestTake(slot);
        }
      }
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "Failed to send RequestTake", failure);
    }
    walk_.takeOnArrival = false;
    walk_.pathDestination.reset();
  }
}

// ------------------------------------------------------------------ tile actions

void Movement::takeItemAt(const TilePosition& tile) {
  // Only prepares the walk. If the queue stays empty, finishWalk deals with the take on the next
  // frame that allows it.
  walk_.walkQueue.clear();
  walk_.tapIndicators.clear();
  walk_.pathDestination = tile;
  walk_.takeOnArrival = true;
  std::optional<Path> route = paths_.findPath(context_.settings.getPlayerPosition(), tile, true, true);
  if (route) walk_.walkQueue.assign(route->begin(), route->end());
}

void Movement::goTo(const TilePosition& tile) {
  walk_.walkQueue.clear();
  walk_.tapIndicators.clear();
  walk_.takeOnArrival = false;
  walk_.pathDestination = tile;
  // Marks the tile as one to be entered; without this, requestStep would halt the route in front
  // of a usable tile.
  walk_.usableTarget = hasUsableSprite(tile) ? std::optional<TilePosition>(tile) : std::nullopt;
  std::optional<Path> route = paths_.findPath(context_.settings.getPlayerPosition(), tile, true);
  if (route) walk_.walkQueue.assign(route->begin(), route->end());
}

void Movement::lookAt(const TilePosition& tile) {
  follower_->clearTarget();
  walk_.walkQueue.clear();
  walk_.tapIndicators.clear();
  walk_.takeOnArrival = false;
  walk_.usableTarget.reset();
  walk_.walkTarget.reset();
  walk_.lookOnArrival = true;
  walk_.lookTarget = tile;
  const TilePosition p = context_.settings.getPlayerPosition();
  std::optional<TilePosition> approach = paths_.approachTile(p, tile);
  // With no tile to approach, the look flags stay set and the queue is empty, so finishWalk sends
  // the request.
  if (!approach) return;  // looked at from where the player stands
  if (*approach == p) {
    walk_.pathDestination.reset();
    return;
  }
  std::optional<Path> route = paths_.findPath(p, *approach, true, true);
  // A route that stops short of the approach tile cancels the look, so the player does not walk
  // part of the way for nothing.
  if (route && PathFinder::pathEnd(p, *route) == *approach) {
    walk_.pathDestination = approach;
    walk_.walkQueue.assign(route->begin(), route->end());
  } else {
    walk_.lookOnArrival = false;
    walk_.lookTarget.reset();
  }
}

void Movement::walkToTappedTile(const TilePosition& tile) {
  follower_->clearTarget();
  // Must come before the assignments below, since it clears the destination, the take flag, the
  // usable target and the old indicators.
  clearWalkQueue();
  walk_.pathDestination = tile;
  // Unlike goTo, a tap also picks up an item lying on the tile.
  walk_.takeOnArrival = context_.world.groundItems().count(tile) != 0;
  walk_.usableTarget = hasUsableSprite(tile) ? std::optional<TilePosition>(tile) : std::nullopt;
  walk_.tapIndicators.push_back({tile, context_.clockSeconds ? context_.clockSeconds() : 0.0f});
  std::optional<Path> route = paths_.searchPath(context_.settings.getPlayerPosition(), tile, true, true, true);
  if (route) walk_.walkQueue.assign(route->begin(), route->end());
}

// ------------------------------------------------------------------ the frame

void Movement::coolDown(float delta) { walk_.stepCooldown = std::max(0.0f, walk_.stepCooldown - delta); }

// Forgets held directions and half-finished taps as well as the route, so a finger lifted after
// the block is not taken for a tap and nothing moves by itself when the block ends.
void Movement::resetWalkForBlockedInput() {
  emptyRoute();
  walk_.pendingDirection.reset();
  walk_.heldDirectionActive = false;
  walk_.heldDirectionSource = WalkState::kNoSource;
  walk_.tapPending = false;
  walk_.dragging = false;
}

// The order matters: the glide runs before sendPendingShopEntry, so an entry can go out in the
// frame its glide ends, and the follower runs before stepAutoWalk, so a fresh route is used at
// once. Focus on a text field silences keys and held directions, but glides and routes go on.
void Movement::stepWorldLogic(float delta, bool textFocused) {
  if (textFocused || isInputBlocked()) {
    if (isInputBlocked()) resetWalkForBlockedInput();
  } else {
    handleHotkeys();
  }
  if (!textFocused && !isInputBlocked() && walk_.heldDirectionActive && stepMayStart() && !walk_.stepLocked) {
    // Emptying the queue makes requestStep treat this as the player's own step.
    walk_.walkQueue.clear();
    requestStep(walk_.heldDirection);
  }
  advanceGlide(delta);
  runShopEntryWatchdog();
  runHudBlockWatchdog();
  sendPendingShopEntry();
  follower_->updateFollowTarget(delta);
  stepAutoWalk(textFocused);
}

void Movement::advanceGlide(float delta) {
  if (!walk_.gliding) return;
  // The camera moves by whole pixels and the rest is carried over. At 80 pixels per second and 16
  // ms, the carry is 1.28: the camera moves 1 and keeps 0.28; the next frame reaches 1.56, moves 2
  // and keeps -0.44.
  walk_.glideCarryX += walk_.glideSpeedX * delta;
  walk_.glideCarryY += walk_.glideSpeedY * delta;
  const float ix = roundHalfUp(walk_.glideCarryX);
  const float iy = roundHalfUp(walk_.glideCarryY);
  if (ix != 0 || iy != 0) {
    context_.camera.translate(ix, iy);
    context_.camera.update();
    walk_.glideCarryX -= ix;
    walk_.glideCarryY -= iy;
    walk_.glideRemaining -= std::max(std::fabs(ix), std::fabs(iy));
  }
  // Whole-pixel moves can overshoot, so the camera is set on the exact target before the next step
  // is derived from its position.
  if (walk_.glideRemaining <= 0) {
    context_.camera.position.set(roundHalfUp(walk_.glideTargetX), roundHalfUp(walk_.glideTargetY), 0);
    context_.camera.update();
    repeatHeldWalkKey();
  }
}

// shopEntryActive blocks all input, so it must not outlive the entry. It ends when no outfit shop
// has opened within the time limit, or as soon as the player is free to step and no longer on a
// usable tile.
void Movement::runShopEntryWatchdog() {
  if (!walk_.shopEntryActive) return;
  const bool shopOpen = context_.outfitShopOpen && context_.outfitShopOpen();
  if (!shopOpen && nowMillis() - walk_.shopEntryStartMillis > kWatchdogMillis) {
    walk_.shopEntryActive = false;
    walk_.shopEntryGlide = false;
    if (GameUiPort* h = hud()) h->setHudBlocked(false);
    stopWalkingAndRecenter();
    // Has to follow the recentring, which sets the lock.
    walk_.stepLocked = false;
  } else if (stepMayStart() && !isPlayerOnUsableTile()) {
    walk_.shopEntryActive = false;
    if (GameUiPort* h = hud()) h->setHudBlocked(false);
  }
}

// Releases a HUD block that no open window, menu or death accounts for. The timer starts in the
// first such frame, zero means it is not running, and any frame with an explanation starts it
// afresh.
void Movement::runHudBlockWatchdog() {
  GameUiPort* h = hud();
  const bool explained = (context_.menuOpen && context_.menuOpen()) ||
                         (context_.outfitShopOpen && context_.outfitShopOpen()) ||
                         (h != nullptr && (h->isShopWindowOpen() || h->isNpcDialogOpen())) ||
                         context_.world.player().playerDead;
  if (h == nullptr || !h->isHudBlocked() || explained) {
    walk_.hudBlockedSinceMillis = 0;
    return;
  }
  const int64_t now = nowMillis();
  if (walk_.hudBlockedSinceMillis == 0) {
    walk_.hudBlockedSinceMillis = now;
  } else if (now - walk_.hudBlockedSinceMillis > kWatchdogMillis) {
    h->setHudBlocked(false);
    walk_.stepLocked = false;
    walk_.pendingShopTile.reset();
    walk_.hudBlockedSinceMillis = 0;
  }
}

void Movement::sendPendingShopEntry() {
  if (!walk_.pendingShopTile || !stepMayStart()) return;
  const auto v = view().toViewCoordinates(*walk_.pendingShopTile);
  // Cleared before the send, so a failure is logged once and not tried again each frame.
  walk_.pendingShopTile.reset();
  try {
    context_.requests.requestEnterShop(v[0], v[1]);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed to send RequestEnterShop", failure);
  }
}

// Decides what follows a finished glide, in fixed order: the end of a shop entry glide, a
// direction pressed during the glide, a waiting shop tile, a key still held, and otherwise a stop.
void Movement::repeatHeldWalkKey() {
  if (walk_.shopEntryGlide) {
    walk_.shopEntryGlide = false;
    walk_.gliding = false;
    context_.avatar.stopWalking();
    if (GameUiPort* h = hud()) h->setHudBlocked(false);
    walk_.shopEntryActive = false;
    walk_.pendingShopTile.reset();
    walk_.usableTarget.reset();
    walk_.stepLocked = false;
    return;
  }
  if (walk_.pendingDirection) {
    const int8_t d = *walk_.pendingDirection;
    walk_.pendingDirection.reset();
    // Cleared before the request, so the new direction starts a glide of its own.
    walk_.gliding = false;
    context_.avatar.stopWalking();
    requestStep(d);
    return;
  }
  const bool held = walkKeyHeld(walk_.stepDirection);
  const bool busy = !walk_.walkQueue.empty() || walk_.heldDirectionActive;
  if (walk_.pendingShopTile) {
    walk_.gliding = false;
    context_.avatar.stopWalking();
    return;
  }
  if (held) {
    // Still gliding: a granted step starts the next glide at once.
    requestStep(walk_.stepDirection);
    return;
  }
  walk_.gliding = false;
  if (busy) {
    // Rounding can finish the glide slightly before the cooldown. Dropping the rest lets a route
    // or held direction go on without a pause, and the avatar keeps walking meanwhile.
    walk_.stepCooldown = 0;
  } else {
    context_.avatar.stopWalking();
  }
}

bool Movement::walkKeyHeld(int direction) const {
  // The last step direction may not be a valid one, and the table index relies on four consecutive
  // values beginning with UP.
  if (!Directions::isDirection(direction)) return false;
  for (int key : kWalkKeys[static_cast<size_t>(direction - Directions::UP)]) {
    if (context_.input.isKeyPressed(key)) return true;
  }
  return false;
}

bool Movement::walkKeyJustPressed(int direction) const {
  // No range test here: handleHotkeys passes only values from Directions::DIRECTIONS.
  for (int key : kWalkKeys[static_cast<size_t>(direction - Directions::UP)]) {
    if (context_.input.isKeyJustPressed(key)) return true;
  }
  return false;
}

void Movement::handleHotkeys() {
  const bool menuOpen = context_.menuOpen && context_.menuOpen();
  // An open menu silences every hotkey tested through this helper.
  auto fired = [&](KeyAction action) { return !menuOpen && context_.input.isKeyJustPressed(KeyBindings::getKey(action)); };
  GameUiPort* h = hud();

  for (auto [action, slot] : {std::pair{KeyAction(KeyAction::USE_SKILL_1), 101}, {KeyAction::USE_SKILL_2, 102}}) {
    if (!fired(action)) continue;
    try {
      context_.requests.requestUseSlot(slot);
    } catch (const std::exception&) {
      // A skill that cannot be sent is simply not used.
    }
  }
  for (auto [action, choice] : {std::pair{KeyAction(KeyAction::OPEN_QUESTS), 18}, {KeyAction::OPEN_CHARACTER_INFO, 14}}) {
    if (!fired(action)) continue;
    try {
      context_.requests.sendMenuFooterChoice(0, choice);
    } catch (const std::exception&) {
      // The connection reports its own send failures.
    }
  }
  if (fired(KeyAction::OPEN_MINIMAP) && h) h->toggleWorldMap();
  // The submitted mark is consumed only when the key has fired, and a set mark keeps this press
  // from opening the chat.
  if (fired(KeyAction::CHAT) && h && !h->consumeChatSubmitted()) {
    if (!h->isChatBarVisible()) h->openChatInput();
    h->focusChatInput();
  }
  if (!menuOpen && h) {
    static constexpr std::array<KeyAction::Member, 9> kSlots{
        KeyAction::USE_INV_1, KeyAction::USE_INV_2, KeyAction::USE_INV_3, KeyAction::USE_INV_4, KeyAction::USE_INV_5,
        KeyAction::USE_INV_6, KeyAction::USE_INV_7, KeyAction::USE_INV_8, KeyAction::USE_INV_9};
    for (size_t i = 0; i < kSlots.size(); ++i) {
      // Slots count from 1, so the first key uses slot 1 and the ninth slot 9.
      if (fired(kSlots[i])) h->useBackpackSlot(static_cast<int>(i) + 1);
    }
  }

  std::optional<int8_t> justPressed;
  std::optional<int8_t> held;
  for (int8_t d : Directions::DIRECTIONS) {
    if (menuOpen) break;
    // If several keys are down, the first in the order of DIRECTIONS wins, separately for fresh
    // presses and held keys.
    if (!justPressed && walkKeyJustPressed(d)) justPressed = d;
    if (!held && walkKeyHeld(d)) held = d;
  }
  if (justPressed) {
    follower_->clearTarget();
    emptyRoute();
    walk_.walkTarget.reset();
    // A press during a glide is kept here until the glide ends, so a quick tap is not lost.
    walk_.pendingDirection = justPressed;
    if (stepMayStart() && !walk_.stepLocked) {
      walk_.pendingDirection.reset();
      requestStep(*justPressed);
    }
    // A fresh press releases the lock for the test below.
    walk_.stepLocked = false;
  }
  if (stepMayStart() && !walk_.stepLocked) {
    if (walk_.pendingDirection) {
      const int8_t d = *walk_.pendingDirection;
      walk_.pendingDirection.reset();
      requestStep(d);
    } else if (held) {
      // A held key overrides a route, and the emptied queue marks the step as the player's own.
      walk_.walkQueue.clear();
      requestStep(*held);
    }
  }
}

}  // namespace velmar
