#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/TilePosition.h"

namespace velmar {

// The go-to target the server named, its hint and the short route preview
// the world pass draws. Render thread.
struct NavigationState {
  std::optional<TilePosition> navigationTarget;
  std::optional<std::string> navigationText;
  int32_t lastNavigationDistance = INT32_MAX;
  bool floorChangePending = false;
  bool navigationHintOn = true;
  bool navigationPathShown = false;
  std::vector<TilePosition> navigationPath;
  // Player and target for which the preview was computed.
  int32_t plannedFromX = INT32_MIN, plannedFromY = INT32_MIN, plannedFromFloor = INT32_MIN;
  int32_t plannedToX = INT32_MIN, plannedToY = INT32_MIN, plannedToFloor = INT32_MIN;
};

}  // namespace velmar
