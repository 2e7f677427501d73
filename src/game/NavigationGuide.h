#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/TilePosition.h"

namespace velmar {

class Movement;

// The go-to target the server names: its text and marker in the HUD, a top
// message telling the player the way (floors, steps), refreshed as the
// player comes closer, and a short route preview for the world pass. The
// client never walks there by itself.
class NavigationGuide {
 public:
  static constexpr int kReachedDistance = 2;
  static constexpr int kPreviewDistance = 21;
  static constexpr size_t kPreviewTiles = 20;

  explicit NavigationGuide(Movement& movement) : movement_(movement) {}

  void setNavigationTarget(const std::optional<TilePosition>& tile, const std::optional<std::string>& text);
  void clearNavigationTarget();
  int32_t distanceToNavigationTarget(int32_t x, int32_t y) const;
  void updateNavigationHint();
  void onPlayerStepped(const TilePosition& tile);
  void clearNavigationTargetIfReached(int32_t distance, int32_t playerFloor, int32_t targetFloor);
  // Once a frame: the route preview.
  void updateNavigationPath();
  // After a map window: a floor change made while guided refreshes the hint.
  void onMapWindowApplied();

 private:
  std::string text(const std::string& key) const;

  Movement& movement_;
};

}  // namespace velmar
