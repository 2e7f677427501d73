#pragma once

#include <array>
#include <cstdint>

#include "core/TilePosition.h"

namespace velmar {

class ClientSettings;

// The player's view window: viewWidth x viewHeight tiles around the player
// tile, one tile more on the left and top when a size is even. Tile
// arguments of requests are relative to its top-left corner.
class ViewWindow {
 public:
  ViewWindow(TilePosition player, int32_t viewWidth, int32_t viewHeight)
      : player_(player), width_(viewWidth), height_(viewHeight) {}
  // The server-confirmed player position and the current view size.
  static ViewWindow fromSettings(const ClientSettings& settings);

  const TilePosition& player() const { return player_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t leftTiles() const { return width_ / 2; }
  int32_t rightTiles() const { return width_ - width_ / 2 - 1; }
  int32_t upTiles() const { return height_ / 2; }
  int32_t downTiles() const { return height_ - height_ / 2 - 1; }

  bool isInViewWindow(int32_t x, int32_t y, int32_t floor) const;
  bool isInView(const TilePosition& position) const {
    return isInViewWindow(position.getX(), position.getY(), position.getFloor());
  }
  // [vx, vy]; the floor plays no part.
  std::array<int32_t, 2> toViewCoordinates(const TilePosition& position) const;
  // The tile of a view index (column = index mod width, row = index / width,
  // truncating); throws std::domain_error for a view width of 0.
  TilePosition viewIndexToPosition(int32_t index) const;

  // The tile the gliding camera shows under the player: camera position
  // plus its offset in tiles, divided by the tile size, halves upward.
  static TilePosition predictedPlayerTile(float cameraX, float cameraY, int32_t tileSize, float cameraOffsetX,
                                          float cameraOffsetY, int32_t floor);

 private:
  TilePosition player_;
  int32_t width_;
  int32_t height_;
};

}  // namespace velmar
