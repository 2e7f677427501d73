/*
 * Implements the step geometry as pure functions without shared state. The four codes are
 * consecutive, in the order up, right, down, left, and the conversions between code and index rely
 * on that. Adjacency is defined through directionBetween(), so the two can't disagree.
 */
#include "core/Directions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/core/Numbers.h"

namespace velmar {

using fw::Numbers;

TilePosition Directions::neighbourPosition(const TilePosition& p, int code) {
  switch (code) {
    // Steps use the wrapping helpers because plain signed overflow at the edge of the range is
    // undefined in C++.
    case UP: return {p.getX(), Numbers::wrapSub(p.getY(), 1), p.getFloor()};
    case RIGHT: return {Numbers::wrapAdd(p.getX(), 1), p.getY(), p.getFloor()};
    case DOWN: return {p.getX(), Numbers::wrapAdd(p.getY(), 1), p.getFloor()};
    case LEFT: return {Numbers::wrapSub(p.getX(), 1), p.getY(), p.getFloor()};
    default: return p;
  }
}

std::optional<TilePosition> Directions::stepTarget(const std::optional<TilePosition>& position, int index) {
  if (!position) return std::nullopt;
  if (index < 0 || index > 3) return position;
  // Index 3 gives 103, LEFT.
  return neighbourPosition(*position, UP + index);
}

int Directions::oppositeDirection(int code) {
  switch (code) {
    case UP: return DOWN;
    case RIGHT: return LEFT;
    case DOWN: return UP;
    case LEFT: return RIGHT;
    default: return code;
  }
}

int Directions::directionIndex(int code) { return isDirection(code) ? code - UP : 2; }

int8_t Directions::directionBetween(const TilePosition& from, const TilePosition& to) {
  if (from.getFloor() != to.getFloor()) return NONE;
  // Widened before subtracting: the difference of two 32-bit coordinates can need 33 bits.
  int64_t dx = static_cast<int64_t>(to.getX()) - from.getX();
  int64_t dy = static_cast<int64_t>(to.getY()) - from.getY();
  if (dx == 0 && dy == -1) return UP;
  if (dx == 1 && dy == 0) return RIGHT;
  if (dx == 0 && dy == 1) return DOWN;
  if (dx == -1 && dy == 0) return LEFT;
  return NONE;
}

// Diagonal neighbours don't count, nor does a tile next to itself.
bool Directions::isAdjacent(const TilePosition& a, const TilePosition& b) { return directionBetween(a, b) != NONE; }

int32_t Directions::manhattanDistance(const std::optional<TilePosition>& a, const std::optional<TilePosition>& b) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (!a || !b) return static_cast<int32_t>(kMax);
  int64_t d = std::llabs(static_cast<int64_t>(a->getX()) - b->getX()) + std::llabs(static_cast<int64_t>(a->getY()) - b->getY());
  // Clamped before narrowing, since the sum can exceed 32 bits.
  return static_cast<int32_t>(d > kMax ? kMax : d);
}

int8_t Directions::dragDirection(float dx, float dy) {
  // (3, -3) is a tie and gives RIGHT; (1, -2) gives UP.
  if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0 ? RIGHT : LEFT;
  return dy < 0 ? UP : DOWN;
}

float Directions::normalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return degrees;
  // fmod first: repeated steps of 360 never end for very large angles.
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 190 becomes
  // -170, -270 becomes 90, and 540 ends as 180.
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

}  // namespace velmar
