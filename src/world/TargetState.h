#pragma once

#include <cstdint>
#include <optional>

#include "core/TilePosition.h"

namespace velmar {

// The creature the player targeted and the follow toward it. Render thread.
struct TargetState {
  int targetCreatureId = -1;
  // 1: stand next to the target; 4: a free line of at most 4 tiles will do.
  int attackReach = 1;
  bool talkOnReach = false;
  std::optional<TilePosition> lastPlannedTargetTile;
  float replanTimer = 0;
  int lastTappedCreatureId = -1;
  int64_t lastTapMillis = 0;  // monotonic
  int npcTalkFrameCreatureId = -1;

  bool hasTarget() const { return targetCreatureId != -1; }
};

}  // namespace velmar
