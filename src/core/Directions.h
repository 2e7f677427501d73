#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/TilePosition.h"

namespace velmar {

// The four walking directions as the byte codes the wire, the walk queue
// and the direction pad use, and the step geometry between tiles. The map's
// y axis grows downward, so up lowers y; a step never changes the floor.
class Directions {
 public:
  static constexpr int8_t UP = 100;
  static constexpr int8_t RIGHT = 101;
  static constexpr int8_t DOWN = 102;
  static constexpr int8_t LEFT = 103;
  // No direction: 0xFF, -1 as a signed byte.
  static constexpr int8_t NONE = -1;
  // The order in which every search tries the directions.
  static constexpr std::array<int8_t, 4> DIRECTIONS{UP, RIGHT, DOWN, LEFT};

  static bool isDirection(int code) { return code >= UP && code <= LEFT; }

  // The neighbour in that direction; any other code gives the position itself.
  static TilePosition neighbourPosition(const TilePosition& position, int code);
  // The neighbour for index 0 up, 1 right, 2 down, 3 left; any other index
  // gives the position itself; no position gives none.
  static std::optional<TilePosition> stepTarget(const std::optional<TilePosition>& position, int index);
  // Any other code comes back unchanged.
  static int oppositeDirection(int code);
  // code - 100; 2 (down) for anything that is not a direction.
  static int directionIndex(int code);
  // The code of the single step from one tile to the other; NONE when the
  // floors differ or the tiles are not side by side (equal tiles included).
  static int8_t directionBetween(const TilePosition& from, const TilePosition& to);
  static bool isAdjacent(const TilePosition& a, const TilePosition& b);
  // |dx| + |dy|, floors ignored; the largest 32-bit value when either is
  // missing (and as the limit for coordinates too far apart).
  static int32_t manhattanDistance(const std::optional<TilePosition>& a, const std::optional<TilePosition>& b);
  // A drag in map orientation (dy > 0 downward); ties go to the horizontal
  // axis, so (0, 0) is RIGHT.
  static int8_t dragDirection(float dx, float dy);
  // Into -180..180 (both ends kept).
  static float normalizeAngle(float degrees);
  static float lerp(float a, float b, float t) { return a + (b - a) * t; }
};

}  // namespace velmar
