/*
 * Converts between map positions, view coordinates and view indexes for a window around the
 * player, and estimates the player's tile from the camera.
 */
#include "core/ViewWindow.h"

#include <stdexcept>

#include "core/ClientSettings.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace {
// Coordinates are compared in 64 bits so that a window at the edge of the
// number range neither wraps nor overflows.
int64_t wide(int32_t v) { return v; }
}  // namespace

ViewWindow ViewWindow::fromSettings(const ClientSettings& settings) {
  return ViewWindow(settings.getPlayerPosition(), settings.getViewWidthTiles(), settings.getViewHeightTiles());
}

bool ViewWindow::isInViewWindow(int32_t x, int32_t y, int32_t floor) const {
  if (floor != player_.getFloor()) return false;
  int64_t px = player_.getX();
  int64_t py = player_.getY();
  // Both ends are included: with width 18 and the player at x 100, the window spans 91 to 108.
  return px - leftTiles() <= wide(x) && wide(x) <= px + rightTiles() && py - upTiles() <= wide(y) &&
         wide(y) <= py + downTiles();
}

std::array<int32_t, 2> ViewWindow::toViewCoordinates(const TilePosition& p) const {
  using fw::Numbers;
  // With width 15 and the player at x 100, tile 93 gives 93 + 7 - 100 = 0, the left column.
  return {Numbers::wrapSub(Numbers::wrapAdd(p.getX(), width_ / 2), player_.getX()),
          Numbers::wrapSub(Numbers::wrapAdd(p.getY(), height_ / 2), player_.getY())};
}

TilePosition ViewWindow::viewIndexToPosition(int32_t index) const {
  using fw::Numbers;
  if (width_ == 0) throw std::domain_error("view width is 0");
  // A width of -1 is handled apart because dividing the smallest integer by -1 overflows. With
  // width 15, index 17 is column 2, row 1.
  int32_t column = width_ == -1 ? 0 : index % width_;
  int32_t row = width_ == -1 ? Numbers::wrapSub(0, index) : index / width_;
  return {Numbers::wrapSub(Numbers::wrapAdd(player_.getX(), column), width_ / 2),
          Numbers::wrapSub(Numbers::wrapAdd(player_.getY(), row), height_ / 2), player_.getFloor()};
}

TilePosition ViewWindow::predictedPlayerTile(float cameraX, float cameraY, int32_t tileSize, float cameraOffsetX,
                                             float cameraOffsetY, int32_t floor) {
  float ts = static_cast<float>(tileSize);
  // With 32-pixel tiles, camera 320 and offset 0.5 give 336 / 32 = 10.5, which rounds to 11.
  return {fw::Numbers::roundHalfUp((cameraX + ts * cameraOffsetX) / ts),
          fw::Numbers::roundHalfUp((cameraY + ts * cameraOffsetY) / ts), floor};
}

}  // namespace velmar
