#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/Directions.h"
#include "core/TilePosition.h"
#include "world/TapIndicator.h"

namespace velmar {

// The player's walking as the screen keeps it between frames: the route
// still to walk and what to do at its end, the held direction, the running
// predicted step and its camera glide, the shop entry, and the state of a
// press on the map. The drawing passes read it; the movement code changes
// it. Times are monotonic milliseconds, durations seconds. Render thread.
struct WalkState {
  static constexpr int kNoSource = -1;
  static constexpr int kPadSource = 900;

  // --- route ---
  std::deque<int8_t> walkQueue;
  std::vector<TapIndicator> tapIndicators;
  std::optional<TilePosition> pathDestination;
  bool takeOnArrival = false;
  bool lookOnArrival = false;
  std::optional<TilePosition> lookTarget;
  std::optional<TilePosition> usableTarget;
  std::optional<TilePosition> walkTarget;
  int64_t lastReplanMillis = 0;
  bool replannedOnce = false;  // the first re-plan is never held back
  int noProgressCount = 0;
  int32_t bestWalkDistance = INT32_MAX;

  // --- held direction (pad source 900, or a pointer) and walk keys ---
  bool heldDirectionActive = false;
  int heldDirectionSource = kNoSource;
  int8_t heldDirection = Directions::DOWN;
  std::optional<int8_t> pendingDirection;

  // --- the running predicted step ---
  int8_t stepDirection = Directions::DOWN;
  std::optional<TilePosition> playerStepDestination;
  std::optional<TilePosition> lastBumpedTile;
  int lastLookedCreatureId = -1;
  bool stepLocked = false;

  // --- camera glide ---
  bool gliding = false;
  float glideCarryX = 0, glideCarryY = 0;
  float glideSpeedX = 0, glideSpeedY = 0;
  float glideRemaining = 0;
  float glideTargetX = 0, glideTargetY = 0;
  float glideStartX = 0, glideStartY = 0;
  float stepCooldown = 0;

  // --- shop entry and the HUD-block watchdog ---
  bool shopEntryActive = false;
  int64_t shopEntryStartMillis = 0;
  bool shopEntryGlide = false;
  std::optional<TilePosition> pendingShopTile;
  int64_t hudBlockedSinceMillis = 0;

  // --- a press on the map ---
  bool tapPending = false;
  bool dragging = false;
  int tapStartX = 0, tapStartY = 0;
  int tapPointer = 0;
};

}  // namespace velmar
