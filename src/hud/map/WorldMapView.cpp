/*
 * Converts between points on the map image and tiles, and keeps the state of a press. A press sets
 * the anchor, drags move the centre in whole tiles, and the release yields a tile only if the
 * press is still a tap. Tile y grows downwards while image y grows upwards, so rows are mirrored
 * in both directions of the conversion.
 */
#include "hud/map/WorldMapView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/core/Numbers.h"

namespace velmar {

namespace {

// The sum is taken in 64 bits before it is brought back to int, so a centre near the limits of int
// cannot overflow in the addition.
int saturatingAdd(int a, int64_t b) {
  return fw::Numbers::toIntSaturating(static_cast<double>(int64_t{a} + b));
}

}  // namespace

int WorldMapView::clampRadius(int radius) { return std::clamp(radius, kMinRadius, kMaxRadius); }

int WorldMapView::nextZoomRadius(int radius) {
  if (radius > 40) return clampRadius(40);
  if (radius > 25) return clampRadius(25);
  return clampRadius(60);
}

bool WorldMapView::setRadius(int radius) {
  const int clamped = clampRadius(radius);
  if (clamped == radius_) return false;
  radius_ = clamped;
  return true;
}

void WorldMapView::centreOn(const TilePosition& player) {
  shownFloor_ = player.getFloor();
  centreX_ = player.getX();
  centreY_ = player.getY();
}

// A floor change also recentres the view, so an earlier pan is dropped.
bool WorldMapView::followFloor(const TilePosition& player) {
  if (player.getFloor() == shownFloor_) return false;
  centreOn(player);
  return true;
}

std::optional<TilePosition> WorldMapView::tileAt(float x, float y, float imageWidth) const {
  // Written as a negated test so that NaN is refused along with zero and negative widths.
  if (!(imageWidth > 0)) return std::nullopt;
  const double cell = static_cast<double>(imageWidth) / span();
  const int last = 2 * radius_;
  const int column = std::clamp(fw::Numbers::toIntSaturating(std::trunc(x / cell)), 0, last);
  const int row = std::clamp(fw::Numbers::toIntSaturating(std::trunc(y / cell)), 0, last);
  // With radius 5 and centre (100, 100), column 0 and row 0, the lower left cell, give tile (95,
  // 105).
  return TilePosition(saturatingAdd(column, int64_t{centreX_} - radius_), saturatingAdd(centreY_, int64_t{radius_} - row),
                      shownFloor_);
}

bool WorldMapView::isBeyondReach(const TilePosition& tile, const TilePosition& player) const {
  // A limit below 1 switches the test off, even for tiles on another floor.
  if (reachLimit_ < 1) return false;
  if (tile.getFloor() != player.getFloor()) return true;
  // A diagonal step counts as two: 20 across and 11 down make 31, which is beyond a limit of 30.
  const int64_t steps = std::llabs(int64_t{tile.getX()} - player.getX()) + std::llabs(int64_t{tile.getY()} - player.getY());
  return steps > reachLimit_;
}

std::optional<WorldMapView::Point> WorldMapView::markerPosition(const TilePosition& player, float mapWidth,
                                                                float markerWidth) const {
  if (!(mapWidth > 1)) return std::nullopt;
  const int n = span();
  const int64_t column = int64_t{player.getX()} - left();
  const int64_t row = int64_t{player.getY()} - top();
  if (column < 0 || column >= n || row < 0 || row >= n) return std::nullopt;
  const float v = mapWidth / n;
  // With 11 tiles on a width of 110, a marker 8 wide and the player in the middle, both axes give
  // 50 + 5 - 4 = 51.
  return Point{std::floor(static_cast<float>(column) * v + v / 2 - markerWidth / 2),
               std::floor(static_cast<float>(n - row - 1) * v + v / 2 - markerWidth / 2)};
}

void WorldMapView::press(float x, float y) {
  dragging_ = true;
  tapPending_ = true;
  anchorX_ = x;
  anchorY_ = y;
}

bool WorldMapView::drag(float x, float y, float mapWidth) {
  if (!dragging_ || !(mapWidth > 1)) return false;
  const float dx = x - anchorX_;
  const float dy = y - anchorY_;
  // Once lost, the tap does not come back during this press, even if the pointer returns to the
  // anchor.
  if (tapPending_ && (std::fabs(dx) > kTapSlop || std::fabs(dy) > kTapSlop)) tapPending_ = false;
  const float cell = mapWidth / span();
  const int stepsX = fw::Numbers::roundHalfUp(-dx / cell);
  const int stepsY = fw::Numbers::roundHalfUp(dy / cell);
  if (stepsX == 0 && stepsY == 0) return false;
  centreX_ = saturatingAdd(centreX_, stepsX);
  centreY_ = saturatingAdd(centreY_, stepsY);
  // The anchor moves by whole tiles only, so the remainder carries over. With 10 pixels per tile,
  // a drag of 14 to the right moves the centre one tile left and leaves 4 pixels for the next
  // event.
  anchorX_ -= static_cast<float>(stepsX) * cell;
  anchorY_ += static_cast<float>(stepsY) * cell;
  return true;
}

std::optional<TilePosition> WorldMapView::release(float x, float y, float imageWidth) {
  const bool wasTap = tapPending_;
  dragging_ = false;
  tapPending_ = false;
  if (!wasTap) return std::nullopt;
  return tileAt(x, y, imageWidth);
}

}  // namespace velmar
