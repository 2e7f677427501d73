#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/TilePosition.h"
#include "core/ViewWindow.h"
#include "game/MovementContext.h"
#include "world/NavigationState.h"
#include "world/PathFinder.h"
#include "world/TargetState.h"
#include "world/TileOccupancy.h"
#include "world/WalkState.h"
#include "world/WalkabilityChecker.h"
#include "world/WalkabilityPathQuery.h"

namespace velmar {

class Creature;
class NavigationGuide;
class TargetFollower;

// The player's walking: the one-tile step request with its prediction and
// camera glide, the walk queue fed by route searches and its path-end
// actions, far walk targets re-planned in legs, held directions, and the
// frame's walking steps. Targeting and the go-to hints are its two helpers.
// The server position (settings) plans routes and requests; the tile the
// gliding camera shows decides where the next step starts. Render thread.
class Movement {
 public:
  static constexpr const char* kTag = "GameScreen";
  static constexpr const char* kMoveTag = "MOVE";
  static constexpr int64_t kReplanIntervalMillis = 120;
  static constexpr int kNearWalkTarget = 80;
  static constexpr int kLegDepth = 10;
  static constexpr int kLegsWithoutProgress = 3;
  static constexpr int64_t kWatchdogMillis = 3000;
  // The shortest step the glide accepts: a step of 0 would glide infinitely fast.
  static constexpr float kMinStepSeconds = 0.001f;

  explicit Movement(MovementContext context);
  ~Movement();
  Movement(const Movement&) = delete;
  Movement& operator=(const Movement&) = delete;

  WalkState& walk() { return walk_; }
  const WalkState& walk() const { return walk_; }
  TargetState& target() { return target_; }
  NavigationState& navigation() { return navigation_; }
  WalkabilityChecker& walkability() { return walkability_; }
  TileOccupancy& occupancy() { return occupancy_; }
  const PathFinder& paths() const { return paths_; }
  TargetFollower& follower() { return *follower_; }
  NavigationGuide& guide() { return *guide_; }
  MovementContext& context() { return context_; }

  // --- geometry ---
  ViewWindow view() const { return ViewWindow::fromSettings(context_.settings); }
  TilePosition predictedPlayerTile() const;
  int64_t nowMillis() const;
  GameUiPort* hud() const;

  // --- walking ---
  bool isInputBlocked() const;
  // The only place a step is sent; see the rules in the source.
  void requestStep(int direction);
  void clearWalkQueue();
  void stopStepGlide();
  void stopWalkingAndRecenter();
  // The camera on the server position with the camera offsets; the start
  // of the next glide.
  void centerCamera();
  void startHeldDirection(int source, int direction);
  void stopHeldDirection(int source);
  // A tile chosen on the world map: walked to in re-planned legs.
  void walkToChosenTile(const TilePosition& tile);
  void replanWalkTarget();
  void stepAutoWalk(bool textFieldFocused);
  void lookAtTileInDirection(int direction);
  bool hasUsableSprite(const TilePosition& position) const { return walkability_.hasUsableSprite(position); }
  bool isPlayerOnUsableTile() const;

  // --- tile actions (the tile menu's buttons) ---
  // Walks to the tile and takes the item lying there.
  void takeItemAt(const TilePosition& tile);
  // Walks there; a usable tile is entered, one that cannot be entered is
  // looked at from beside it.
  void goTo(const TilePosition& tile);
  // Walks beside the tile and looks at it; from where the player stands when
  // no side can be reached but the tile is next to nothing walkable.
  void lookAt(const TilePosition& tile);
  // A tap that hits no creature: walk there.
  void walkToTappedTile(const TilePosition& tile);

  // --- the frame ---
  // The cooldown before the next step (the frame's step 4).
  void coolDown(float delta);
  // Steps 9 to 15 of the frame: hotkeys or the input-block reset, the held
  // direction, the camera glide, both watchdogs, the pending shop entry,
  // the follow and the auto-walk.
  void stepWorldLogic(float delta, bool textFocused);
  // The camera glide of the running step (step 11).
  void advanceGlide(float delta);
  // The end of a step's glide: ends a shop entry, or chains the next step
  // of a pending or held walk key.
  void repeatHeldWalkKey();
  // Keyboard hotkeys and walk keys, polled once a frame.
  void handleHotkeys();

 private:
  // The path-end actions once the player stands still with an empty queue.
  void finishWalk(const TilePosition& player);
  void resetWalkForBlockedInput();
  void emptyRoute();
  void replanRoute(const TilePosition& from);
  void lookAtBumpedCreature(const Creature& creature, const TilePosition& tile, int direction);
  bool walkKeyHeld(int direction) const;
  bool walkKeyJustPressed(int direction) const;
  void runShopEntryWatchdog();
  void runHudBlockWatchdog();
  void sendPendingShopEntry();
  bool stepMayStart() const { return !walk_.gliding && walk_.stepCooldown <= 0; }
  float offsetX() const;
  float offsetY() const;

  MovementContext context_;
  WalkState walk_;
  TargetState target_;
  NavigationState navigation_;
  WalkabilityChecker walkability_;
  TileOccupancy occupancy_;
  WalkabilityPathQuery query_;
  PathFinder paths_;
  std::unique_ptr<TargetFollower> follower_;
  std::unique_ptr<NavigationGuide> guide_;
};

}  // namespace velmar
